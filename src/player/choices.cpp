// Choices and buttons.
#include "player/scnplay.h"

void TScnPlay::DoButtonRecord(const ScenarioRecord&) {}
void TScnPlay::DoChoiceRecord(const ScenarioRecord&) {}
void TScnPlay::DoMultiCellButtonRecord(const ScenarioRecord&) {}
void TScnPlay::FreeButtons(bool) {}
void TScnPlay::HoverTest(int32_t, int32_t) {}
