// The title screen: the opening movie at the first start, then the title picture with its menu
// and the title music. Every way back to the title goes through GoToTitle.
#include <memory>

#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "screens/title.h"
#include "shell/main.h"

namespace {

// Actions of the title menu, by item index.
enum TTitleMenuCommand : int32_t {
  tmStart = 0,
  tmLoad = 1,
  tmContinue = 2,
  tmSettings = 3,
  tmExtras = 4,
  tmExit = 5,
};

}  // namespace

void TMainForm::GoToTitle(bool withOpening) {
  ShowBusyCursor();
  if (FSysMenu) FSysMenu->SetLocked(true);
  if (FWinMenu) FWinMenu->SetLocked(true);
  Services.sound.RV_SetWSMEnabled((SoundOff() & sysfile::kMusicOff) ? 0 : 1);
  CloseSavePanelForTitle();
  if (FPlayer) {
    FPlayer->OnScenarioEnd = nullptr;
    FPlayer->StopScenario();
  }
  FMode = smTitle;
  FSubState = withOpening ? 0 : 2;
  FNotShown = false;
  FSettingsOverTitle = false;
  ShowNormalCursor();
}

void TMainForm::TitleStep() {
  if (FSettingsOverTitle) return;
  switch (FSubState) {
    case 0: {
      if (FSysMenu) FSysMenu->SetActive(false);
      if (FWinMenu) FWinMenu->SetActive(false);
      const std::string path = FindDataFile(titlescreen::kOpeningMovie);
      FSubState = !path.empty() && PlayMovieFile(path) ? 1 : 2;  // a missing movie: the title at the next frame
      break;
    }
    case 1:
      if (!MoviePlaying()) {
        FinishMovie();
        FSubState = 2;
      }
      break;
    case 2: {
      if (!FPlayer) return;
      FPlayer->ShowPicture(titlescreen::kTitlePicture);  // a missing picture shows its message
      // The menu is kept while the title is left for the load screen, the settings or a continue.
      if (!FTitleMenu) FTitleMenu = FPlayer->LoadMenu(titlescreen::kTitleMenu);
      if (FTitleMenu) {
        // The buttons are translucent and the menu has no background of its own: every drawing
        // composes them over the title picture kept here, never over their last drawing.
        if (!FTitleMenu->GetBackground()) {
          auto behind = std::make_unique<TDIBUnit>();
          behind->Allocate(kClientWidth, kClientHeight, 24);
          FBox->GetRect(behind.get(), nullptr, {0, 0, kClientWidth, kClientHeight});
          FTitleMenu->SavedScreen = std::move(behind);
          FTitleMenu->DrawTarget = FTitleMenu->SavedScreen.get();
        }
        FTitleMenu->SetItemEnabled(tmContinue, platform::FileExists(titlescreen::kQuickSave));
        FTitleMenu->SetLocked(false);
        FTitleMenu->OnSelect = [this](TMenuMan*, int32_t index) { TitleMenuSelect(index); };
        FTitleMenu->OnSound = [this](TMenuMan* sender, int32_t code) { PlayMenuSound(sender, code); };
      }
      FSubState = 3;
      Services.sound.RV_PlayWSM(1);
      if (FTitleMenu) FTitleMenu->Draw();
      RequestRedraw();
      break;
    }
    default: break;  // idle: the menu reacts to input by itself
  }
}

void TMainForm::TitleMenuSelect(int32_t index) {
  switch (index) {
    case tmStart:
      DeleteTitleMenu(true);
      StartScenarioFile(titlescreen::kFirstScenario);  // its end comes back here
      FMode = smGame;
      break;
    case tmLoad: OpenSaveLoadPanel(false); break;
    case tmContinue:
      // A quick save that cannot be loaded leaves the title as it was, its menu working.
      if (LoadGameFile(titlescreen::kQuickSave)) ResumeAfterLoad();
      break;
    case tmSettings: OpenSettings(); break;
    case tmExtras:
      DeleteTitleMenu(true);
      OpenExtras(0);
      break;
    case tmExit:
      FDialogKind = 1;
      OpenConfirmDialog(titlescreen::kExitDialog, true);
      break;
    default: break;
  }
}

void TMainForm::DeleteTitleMenu(bool stopMusic) {
  if (stopMusic) Services.sound.RV_StopWSM();
  FTitleMenu.reset();
}
