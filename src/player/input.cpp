// Pointer and key input: presses and moves are queued for the next step.
#include "player/scnplay.h"

void TScnPlay::MouseDown(int button, uint8_t shift, int32_t x, int32_t y) {
  PointerX = x;
  PointerY = y;
  ShiftState = shift;
  QueuedButton = uint8_t(button);
  ClickQueued = true;
}

void TScnPlay::MouseMove(uint8_t shift, int32_t x, int32_t y) {
  PointerX = x;
  PointerY = y;
  ShiftState = shift;
  MoveQueued = true;
}

void TScnPlay::MouseUp(int, uint8_t, int32_t, int32_t) {}
void TScnPlay::KeyDown(uint16_t, uint8_t) {}
void TScnPlay::KeyUp(uint16_t, uint8_t) {}
void TScnPlay::WheelDown() {}
void TScnPlay::WheelUp() {}

void TScnPlay::HandleMove() { MoveQueued = false; }
void TScnPlay::HandleClick() { ClickQueued = false; }
