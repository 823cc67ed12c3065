// Input of the main window. The routing to the dialogs, menus, screens and the player comes
// with those receivers; until then the events end here.
#include "shell/main.h"

void TMainForm::FormKeyDown(uint16_t&, platform::ShiftState) {}
void TMainForm::FormKeyUp(uint16_t&, platform::ShiftState) {}
void TMainForm::FormMouseDown(int, platform::ShiftState, int, int) {}
void TMainForm::FormMouseUp(int, platform::ShiftState, int, int) {}

void TMainForm::FormMouseMove(platform::ShiftState shift, int x, int y) {
  if (x == FLastX && y == FLastY) return;  // a repeated move at the same place is nothing
  FLastX = x;
  FLastY = y;
  FLastShift = shift;
}

bool TMainForm::FormMouseWheel(platform::ShiftState, int, int, int) { return false; }
bool TMainForm::FormMouseWheelDown(platform::ShiftState, int, int) { return true; }
bool TMainForm::FormMouseWheelUp(platform::ShiftState, int, int) { return true; }
void TMainForm::FormDblClick() {}
void TMainForm::FormDeactivate() { StopSkipping(); }
void TMainForm::AppActivate() {}
void TMainForm::AppDeactivate() {}
