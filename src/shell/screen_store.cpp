// The screen kept under a screen or a dialog: in "Store" under the save/load and settings
// screens, in the player's "Fade" surface under a yes/no dialog. The cursor shapes wait for the
// host's cursors.
#include "graphics/dibbox.h"
#include "player/scnplay.h"
#include "shell/main.h"

void TMainForm::StoreScreen(bool toFade) {
  TDIBUnit* target = toFade ? (FPlayer ? FPlayer->Fade : nullptr) : FStore;
  if (FBox && target) FBox->DrawUnit(target, nullptr, 0, 0);
}

void TMainForm::RestoreScreen(bool fromFade) {
  TDIBUnit* source = fromFade ? (FPlayer ? FPlayer->Fade : nullptr) : FStore;
  if (FBox && source) FBox->DrawUnit(nullptr, source, 0, 0);  // the whole screen becomes dirty
}

void TMainForm::ShowBusyCursor() {}
void TMainForm::ShowNormalCursor() {}
