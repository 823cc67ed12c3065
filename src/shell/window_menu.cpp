// The window menu beside the main message window: backlog, skip, auto mode, voice replay, the
// quick save and quick load, and the system menu.
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "shell/main.h"

namespace {
constexpr char kQuickSave[] = "Saves\\Zarel20.Sav";
}  // namespace

void TMainForm::WinMenuSelect(TMenuMan*, int32_t index) {
  switch (index) {
    case wcBacklog: OpenBacklogFromMenu(); break;
    case wcSkip:
      FPlayer->SetSkip(FWinMenu->IsItemChecked(wcSkip));
      // Skipping may be refused (unread text while only read text is skipped): the item then
      // goes back to its unchecked look rather than show a skip that does not run.
      if (FWinMenu->IsItemChecked(wcSkip) != FPlayer->SkipOn) {
        FWinMenu->SetItemChecked(wcSkip, FPlayer->SkipOn);
        FWinMenu->Draw();
        RequestRedraw();
      }
      break;
    case wcAuto:
      FPlayer->SetAutoMode(FWinMenu->IsItemChecked(wcAuto));
      FWinMenu->Draw();
      RequestRedraw();
      break;
    case wcReplayVoice: FPlayer->ReplayVoice(); break;
    case wcQuickLoad:
      if (FMode != smRecollection) QuickLoad();
      break;
    case wcQuickSave:
      if (FMode != smRecollection) QuickSave();
      break;
    case wcSystemMenu: OpenSysMenu(); break;
    default: break;  // a cancel or an empty menu
  }
}

// The player's drawing may have replaced "Bg"'s contents: the menu is always composed over it.
void TMainForm::WinMenuDrawn(TMenuMan* menu) {
  if (menu) menu->DrawTarget = FPlayer->Bg;
}

void TMainForm::OpenBacklogFromMenu() {
  FWinMenuHidden = true;
  FPlayer->ToggleBacklog();
}

// A quick save that cannot be loaded (deleted or damaged since) leaves the game going on.
void TMainForm::QuickLoad() {
  if (LoadGameFile(kQuickSave)) ResumeAfterLoad();
}

// The thumbnail is the player's last capture. The settings file is written with every save, so
// that what was earned is kept together with the game.
void TMainForm::QuickSave() {
  const bool saved = WriteAutoSave(kQuickSave);  // saved like an automatic save, without preview lines
  SaveSystemFile();
  if (saved) EnableQuickLoad(true);
  // The quick-load item shows its new state at once, not at the pointer's next crossing.
  if (FWinMenu) FWinMenu->Draw();
  RequestRedraw();
}

void TMainForm::EnableQuickLoad(bool enable) {
  if (FWinMenu) FWinMenu->SetItemEnabled(wcQuickLoad, enable);
}
