// The shell's side of the save/load screen: the one panel made at start-up, its opening over the
// game or the title, and the events routed to it while it is open.
#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "save/save_panel.h"
#include "platform/messages.h"
#include "shell/main.h"
#include "shell/texts.h"

void TMainForm::CreateSavePanel() { FSavePanel = MakeOwned<TSavePanel>(); }

void TMainForm::OpenSaveLoadPanel(bool save) {
  if (!FSavePanel) return;
  ShowBusyCursor();  // the screen reads every slot's file before it shows
  if ((FMode == smGame || FMode == smRecollection) && FPlayer) {
    FPlayer->SetSuspended(true);
    FPlayer->CaptureScreen();  // the thumbnail of a save shows the game as it is now
  }
  if (FBox && FStore) FBox->CopyUnit(FStore, nullptr);  // the screen under the panel, put back when it closes
  FReturnMode = FMode;
  FMode = smSaveLoad;
  if (FReturnMode == smGame || FReturnMode == smRecollection) {
    if (FWinMenu) FWinMenu->SetLocked(true);
    if (FSysMenu) FSysMenu->SetLocked(true);
  }
  if (FTitleMenu) FTitleMenu->SetLocked(true);
  FSavePanel->Open(save);
  ShowNormalCursor();
}

// The game in progress stops only once the file is found good: a file the loader refuses leaves
// the game or the title as it was, and the reader is told.
bool TMainForm::LoadGameFile(const std::string& fileName) {
  if (!FPlayer) return false;
  const bool loaded = FPlayer->LoadGame(fileName, [this] {
    FPlayer->OnScenarioEnd = nullptr;
    FPlayer->StopScenario();
  });
  if (!loaded) ReportLoadRefused();
  return loaded;
}

void TMainForm::ReportLoadRefused() { Services.messages.ShowMessage(shelltext::kCannotLoad); }

void TMainForm::CloseSavePanelForTitle() {
  if (FSavePanel) FSavePanel->Close();
}

void TMainForm::SavePanelIdle() {
  if (FSavePanel) FSavePanel->Idle();
}

bool TMainForm::SavePanelOpen() const { return FSavePanel && FSavePanel->IsOpen; }

bool TMainForm::SavePanelKeyDown(uint16_t key, platform::ShiftState) {
  return FSavePanel && FSavePanel->KeyDown(key);
}

bool TMainForm::SavePanelMouseDown(int button, platform::ShiftState shift, int x, int y) {
  return FSavePanel && FSavePanel->MouseDown(this, button, shift, x, y);
}

bool TMainForm::SavePanelMouseMove(platform::ShiftState shift, int x, int y) {
  return FSavePanel && FSavePanel->MouseMove(this, shift, x, y);
}

void TMainForm::SavePanelDblClick() {
  if (FSavePanel) FSavePanel->DblClick();
}
