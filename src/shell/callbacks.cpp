// The shell's answers to the scenario player: presenting, the message window's state mirrored in
// the window menu, the host commands of '>' records, and the end of the scenario.
#include <string>

#include "menus/tmenuman.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "shell/main.h"

namespace {

// The main message window's layout: the window menu is shown beside it only.
// イベント
constexpr char kMainLayout[] = "\x83\x43\x83\x78\x83\x93\x83\x67";

}  // namespace

void TMainForm::InstallPlayerCallbacks() {
  TScnPlay& p = *FPlayer;
  p.OnWindowState = [this](TScnPlay*) { SyncWindowMenuShown(); };
  p.OnWindowVisibleChange = [this](bool shown) { WindowVisibleChanged(shown); };
  p.OnTextPause = [this](TScnPlay*) { TextPaused(); };
  p.OnBacklogClose = [this](TScnPlay*) { BacklogClosed(); };
  p.OnWindowToggle = [this](bool shown) { WindowToggled(shown); };
  p.OnHostCommand = [this](const std::string& name) { return HostCommand(name); };
  p.OnWindowDrawn = [this](TScnPlay*) { SyncWindowMenuChecks(); };
  p.OnSkipModeCancel = [this](int32_t) { return AllowSkipModeCancel() ? 1 : 0; };
  p.OnFileChange = [this](const std::string& name) { return ScenarioFileChanged(name); };
}

bool TMainForm::MainLayoutShown() const { return FPlayer && FPlayer->GetLayoutName() == kMainLayout; }

void TMainForm::SetWindowMenuChecks() {
  FWinMenu->SetItemChecked(wcSkip, FPlayer->SkipOn);
  FWinMenu->SetItemChecked(wcAuto, FPlayer->AutoMode);
}

void TMainForm::SyncWindowMenuShown() {
  if (!FPlayer || FPlayer->Suspended || !MainLayoutShown()) return;
  if (!FWinMenu) return;
  SetWindowMenuChecks();
  FWinMenu->SetActive(FPlayer->WindowShown);
  if (FPlayer->WindowShown) {
    FWinMenu->Draw();
    RequestRedraw();
  }
}

void TMainForm::SyncWindowMenuChecks() {
  if (!FWinMenu || !MainLayoutShown()) return;
  SetWindowMenuChecks();
  if (FPlayer->WindowShown) FWinMenu->Draw();
}

bool TMainForm::WindowVisibleChanged(bool shown) {
  if (FMode != smGame) return false;
  if (!shown) {
    if (FWinMenu) FWinMenu->SetActive(false);
    return false;
  }
  if (!MainLayoutShown()) return false;
  if (FWinMenu) {
    FWinMenu->SetActive(true);
    FWinMenu->SetLocked(false);
    // The item under the pointer takes the focus without waiting for a move.
    FWinMenu->MouseMove(nullptr, FLastShift, FLastX, FLastY);
  }
  FPlayer->Dirty = true;
  return true;
}

void TMainForm::TextPaused() {}

// Like every handler that touches the window menu, this one brings it back only beside the main
// message window.
void TMainForm::BacklogClosed() {
  if (FWinMenu && MainLayoutShown()) {
    FWinMenu->SetActive(true);
    FWinMenu->HitTest(FLastX, FLastY);
    FWinMenu->Draw();
    RequestRedraw();
  }
  FWinMenuHidden = false;
}

bool TMainForm::WindowToggled(bool shown) {
  if (!FWinMenu || !FPlayer || FPlayer->Suspended || !MainLayoutShown()) return true;
  if (shown) {
    if (!FPlayer->Frameless) {
      FWinMenu->SetActive(true);
      if (FPlayer->WindowShown) FWinMenu->Draw();
    }
    FWinMenuHidden = false;
  } else {
    FWinMenu->SetActive(false);
    FWinMenuHidden = true;
  }
  return FWinMenuHidden;
}

THostCommand TMainForm::HostCommandOf(const std::string& name) {
  if (name == "Movie") return THostCommand::Movie;
  if (name == "OpenMenu") return THostCommand::OpenMenu;
  if (name == "AutoSave") return THostCommand::AutoSave;
  return THostCommand::None;  // also "MenuFocus", "MenuUnFocus", "MenuClose" and "SetDate"
}

int32_t TMainForm::HostCommand(const std::string& name) {
  switch (HostCommandOf(name)) {
    case THostCommand::Movie: PlayGameMovie(); break;
    case THostCommand::OpenMenu: OpenSysMenu(); break;
    case THostCommand::AutoSave: AutoSave(); break;
    case THostCommand::None: break;
  }
  return 0;  // the player hands control back to its step, which sees what the command changed
}

// A movie that is missing or does not open is skipped: the script goes on at once.
void TMainForm::PlayGameMovie() {
  const std::string path = FindDataFile("zarel_op.mpg");
  if (path.empty() || !PlayMovieFile(path)) return;
  FMode = smMovie;
  FPlayer->SetSkip(false);
  FPlayer->SetSuspended(true);
}

// The thumbnail shows the screen as it is now; the window menu stays as it is. The settings file
// is written with the save.
void TMainForm::AutoSave() {
  const std::string fileName = "Saves\\Zarel" + std::to_string(ChooseAutoSaveFile()) + ".Sav";
  FPlayer->CaptureScreen();
  WriteAutoSave(fileName);
  SaveSystemFile();
}

// The first automatic save that does not exist, else the oldest (the lowest number among equals).
// An age that cannot be read counts as -1, older than any real one.
int32_t TMainForm::ChooseAutoSaveFile() const {
  int32_t chosen = 0;
  int32_t oldest = 0;
  for (int32_t n = 21; n <= 24; ++n) {
    const std::string name = "Saves\\Zarel" + std::to_string(n) + ".Sav";
    if (!platform::FileExists(name)) return n;
    int32_t age = -1;
    const int handle = platform::OpenRead(name);
    if (handle >= 0) {
      age = platform::FileDosDateTime(handle);
      platform::CloseFile(handle);
    }
    if (chosen == 0 || age < oldest) {
      chosen = n;
      oldest = age;
    }
  }
  return chosen;
}

bool TMainForm::AllowSkipModeCancel() { return true; }

int32_t TMainForm::ScenarioFileChanged(const std::string&) { return 0; }

void TMainForm::StartScenarioFile(const std::string& name) {
  FWinMenuHidden = false;
  FPlayer->OnScenarioEnd = [this](int32_t) { ReturnToTitle(); };
  FPlayer->StartScenario(name);
}

void TMainForm::ReturnToTitle() { GoToTitle(false); }

void TMainForm::ReturnToRecollection() {
  if (FWinMenu) FWinMenu->SetLocked(true);
  if (FSysMenu) FSysMenu->SetLocked(true);
  FPlayer->OnScenarioEnd = nullptr;
  FPlayer->StopScenario();
  FMode = smExtras;
  OpenRecollection();
}

void TMainForm::PlayMenuSound(TMenuMan*, int32_t code) {
  if (code == msChosen) Services.sound.RV_PlayStaticWav("click", kMenuSoundVolume);
  if (code == msFocus) Services.sound.RV_PlayStaticWav("focus", kMenuSoundVolume);
}

// The automatic save writes the game through the player.
bool TMainForm::WriteAutoSave(const std::string& fileName) { return FPlayer->SaveGame(fileName); }
