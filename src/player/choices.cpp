// Choices and buttons.
#include "player/scnplay.h"

void TScnPlay::DoButtonRecord(const ScenarioRecord&) {}
void TScnPlay::DoChoiceRecord(const ScenarioRecord&) {}
void TScnPlay::DoMultiCellButtonRecord(const ScenarioRecord&) {}
void TScnPlay::FreeButtons(bool) {}
// Until choice buttons are hovered, only link words are.
void TScnPlay::HoverTest(int32_t x, int32_t y) {
  if (!WindowHiddenByUser) HoverLinkWord(x, y);
}
void TScnPlay::SelectButton(tagSBUTTON*) {}
void TScnPlay::FocusNextButton() {}
void TScnPlay::FocusPrevButton() {}
