// The yes/no dialogs: a picture menu drawn over the frozen screen, the player suspended and the
// other menus locked until it is answered. Item 0 is the yes answer.
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "screens/title.h"
#include "shell/main.h"

void TMainForm::OpenConfirmDialog(const std::string& file, bool keepScreen) {
  if (!FPlayer) return;
  FDialogSuspended = FPlayer->Suspended;
  FPlayer->SetSuspended(true);
  if (keepScreen) {
    FPlayer->CaptureScreen();
    StoreScreen(true);
  }
  FDialogKeepsScreen = keepScreen;
  FDialogReturnMode = FMode;
  FMode = smDialog;
  if (FDialogReturnMode == smGame) {
    if (FWinMenu) FWinMenu->SetLocked(true);
    if (FSysMenu) FSysMenu->SetLocked(true);
  }
  if (FTitleMenu) FTitleMenu->SetLocked(true);
  FDialog.reset();
  FDialog = FPlayer->LoadMenu(titlescreen::kDialogFolder + file);
  if (!FDialog) {
    // A question that cannot be shown could never be answered: back to where it was asked.
    CloseConfirmDialog();
    return;
  }
  FDialog->OnSelect = [this](TMenuMan* sender, int32_t index) { ConfirmDialogSelect(sender, index); };
  FDialog->OnSound = [this](TMenuMan* sender, int32_t code) { PlayMenuSound(sender, code); };
  FDialog->Draw();
  // Later redraws compose the dialog over the saved screen.
  FDialog->DrawTarget = FPlayer->Fade;
  RequestRedraw();
}

void TMainForm::ConfirmDialogSelect(TMenuMan*, int32_t index) {
  const bool yes = index == 0;
  if (FDialogKind == 1 && yes) {
    FExitConfirmed = true;
    Close();  // asks nothing more; the dialog goes with the window
    return;
  }
  CloseConfirmDialog();
  if (FDialogKind == 2 && yes) GoToTitle(false);
}

void TMainForm::CloseConfirmDialog() {
  switch (FDialogReturnMode) {
    case smGame:
      if (FWinMenu) FWinMenu->SetLocked(false);
      if (FSysMenu) FSysMenu->SetLocked(false);
      break;
    case smTitle:
      if (FTitleMenu) FTitleMenu->SetLocked(false);
      FSubState = 3;
      break;
    case smSettings:
      if (FSettingsMenu) FSettingsMenu->Draw();
      RequestRedraw();
      break;
    default: FSubState = 0; break;
  }
  FDialog.reset();
  FMode = FDialogReturnMode;
  if (FDialogKeepsScreen) {
    RestoreScreen(true);
    RequestRedraw();
  }
  // The menu that comes back follows the pointer where it is now, not where it was clicked.
  TMenuMan* back = FMode == smTitle ? FTitleMenu.get() : FMode == smGame ? FWinMenu.get() : nullptr;
  if (back) {
    back->HitTest(FLastX, FLastY);
    back->Draw();
    RequestRedraw();
  }
  if (FPlayer) FPlayer->SetSuspended(FDialogSuspended);
}

// The window's own close: the question (skipped once the exit is confirmed), the close, then
// the end of the message loop.
void TMainForm::Close() {
  if (!FormCloseQuery()) return;
  FormClose();
  Application.Terminate();
}
