// The system menu: built at start-up, opened over the game with the screen under it saved and the
// player suspended, and its items leading to load, exit, settings, save and back to the title.
// Also the shell's side of switching to and from the save/load screen.
#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell/main.h"

namespace {

// 終了ダイアログ.mbf
constexpr char kExitDialog[] = "\x8f\x49\x97\xb9\x83\x5f\x83\x43\x83\x41\x83\x8d\x83\x4f.mbf";
// タイトルダイアログ.mbf
constexpr char kTitleDialog[] = "\x83\x5e\x83\x43\x83\x67\x83\x8b\x83\x5f\x83\x43\x83\x41\x83\x8d\x83\x4f.mbf";

// A new 24-bit unit of that size at that screen position.
std::unique_ptr<TDIBUnit> UnitLike(int32_t x, int32_t y, int32_t w, int32_t h) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->Allocate(w, h, 24);
  unit->X = x;
  unit->Y = y;
  return unit;
}

bool InGame(TShellMode mode) { return mode == smGame || mode == smRecollection; }

}  // namespace

// Step 20 of the start-up: the system menu, then the window menu.
void TMainForm::BuildMenus() {
  FSysMenu = FPlayer->LoadMenu("data\\SysMenu.mbf");
  if (FSysMenu) {
    TMenuMan& m = *FSysMenu;
    m.OnSelect = [this](TMenuMan* s, int32_t i) { SysMenuSelect(s, i); };
    m.SetActive(false);
    m.RightClickCancel = 1;
    m.SetVisible(false);
    m.OnSound = [this](TMenuMan* s, int32_t e) { PlayMenuSound(s, e); };
    if (TDIBUnit* back = m.GetBackground()) {
      // The menu's background becomes its picture over the game screen of the moment it opens.
      FSysMenuPicture = back->Clone();
      FSysMenuBack = UnitLike(back->X, back->Y, back->Width, back->Height);
      m.SetBackground(FSysMenuBack.get());
    }
  }

  FWinMenu = FPlayer->LoadMenu("data\\WinMenu.mbf");
  if (FWinMenu) {
    TMenuMan& m = *FWinMenu;
    m.OnSelect = [this](TMenuMan* s, int32_t i) { WinMenuSelect(s, i); };
    m.OnDrawn = [this](TMenuMan* menu) { WinMenuDrawn(menu); };
    m.SetBackground(nullptr);
    m.DrawTarget = FPlayer->Bg;
    m.SetActive(false);
    m.SetItemToggle(wcSkip, true);
    m.SetItemToggle(wcAuto, true);
    m.OnSound = [this](TMenuMan* s, int32_t e) { PlayMenuSound(s, e); };
  }
}

void TMainForm::SysMenuSelect(TMenuMan*, int32_t index) {
  switch (index) {
    case scLoad:
      CloseSysMenu(true);
      FPlayer->FinishTyping();
      OpenSaveLoadPanel(false);
      break;
    case scExit:
      CloseSysMenu(true);
      FDialogKind = 1;
      OpenConfirmDialog(kExitDialog, true);
      break;
    case scSettings:
      CloseSysMenu(true);
      OpenSettings();
      break;
    case scSave:
      CloseSysMenu(true);
      FPlayer->FinishTyping();
      OpenSaveLoadPanel(true);
      break;
    case scTitle:
      CloseSysMenu(true);
      if (FMode == smRecollection) {
        // A recollection scene goes back to the recollection screen without asking.
        if (FWinMenu) FWinMenu->SetLocked(true);
        if (FSysMenu) FSysMenu->SetLocked(true);
        FPlayer->OnScenarioEnd = nullptr;
        FPlayer->StopScenario();
        FSubState = 0;
        FMode = smExtras;
        OpenRecollection();
      } else {
        FDialogKind = 2;
        OpenConfirmDialog(kTitleDialog, true);
      }
      break;
    default:  // scClose and a right click
      CloseSysMenu(true);
      break;
  }
}

void TMainForm::OpenSysMenu() {
  if (!FSysMenu) return;
  TMenuMan& m = *FSysMenu;
  if (FWinMenu) FWinMenu->SetActive(false);
  if (FMode == smRecollection) m.SetItemEnabled(scSave, false);
  if (FMode == smGame) m.SetItemEnabled(scSave, true);

  // The screen under the menu is kept with the menu until it closes.
  std::unique_ptr<TDIBUnit> saved;
  if (FSysMenuPicture && FSysMenuBack) {
    const TDIBUnit& pic = *FSysMenuPicture;
    saved = UnitLike(pic.X, pic.Y, pic.Width, pic.Height);
    FBox->GetRect(saved.get(), nullptr, {pic.X, pic.Y, pic.X + pic.Width, pic.Y + pic.Height});
    FBox->CopyPixels(FSysMenuBack.get(), saved.get());
    FBox->DrawUnit(FSysMenuBack.get(), FSysMenuPicture.get(), 0, 0);  // blended where it has alpha
  } else if (TDIBUnit* part = m.GetPartPicture(0)) {
    saved = UnitLike(part->X, part->Y, part->Width, part->Height);
    FBox->GetRect(saved.get(), nullptr, {part->X, part->Y, part->X + part->Width, part->Y + part->Height});
    FBox->DrawUnit(nullptr, part, part->X, part->Y);
  } else {
    // Neither a background nor a part: the whole screen is kept, so closing takes the items away.
    saved = UnitLike(0, 0, kClientWidth, kClientHeight);
    FBox->GetRect(saved.get(), nullptr, {0, 0, kClientWidth, kClientHeight});
  }
  m.SavedScreen = std::move(saved);

  m.SetActive(true);
  m.SetVisible(true);
  m.SetLocked(false);
  m.Draw();

  FPlayer->Dirty = true;
  FMenuSuspended = FPlayer->Suspended;
  FPlayer->SetSuspended(true);
}

void TMainForm::CloseSysMenu(bool restore) {
  if (!FSysMenu || !FSysMenu->Active) return;
  TMenuMan& m = *FSysMenu;
  if (restore) {
    if (TDIBUnit* saved = m.SavedScreen.get())
      FBox->DrawUnit(nullptr, saved, saved->X, saved->Y);
    else
      m.DrawBackground();
  }
  if (InGame(FMode)) {
    FPlayer->SetSuspended(false);
    if (FPlayer->WindowShown && FWinMenu) {
      FWinMenu->SetActive(true);
      FWinMenu->HitTest(FLastX, FLastY);
      FWinMenu->Draw();
    }
  }
  FPlayer->SetSuspended(FMenuSuspended);
  m.SetVisible(false);
  RequestRedraw();
}

void TMainForm::CloseSaveLoadPanel() {
  RestoreScreen(false);
  if (InGame(FReturnMode)) {
    if (FWinMenu) FWinMenu->SetLocked(false);
    if (FSysMenu) FSysMenu->SetLocked(false);
    FPlayer->SetSuspended(FMenuSuspended);
  } else if (FReturnMode == smTitle) {
    if (FTitleMenu) {
      FTitleMenu->SetLocked(false);
      FTitleMenu->HitTest(FLastX, FLastY);
      FTitleMenu->Draw();
    }
    FSubState = 3;  // the title waits for its buttons
  } else {
    FSubState = 0;
  }
  FMode = FReturnMode;
  RequestRedraw();
}

void TMainForm::ResumeAfterLoad() {
  FPlayer->OnScenarioEnd = [this](int32_t) { ReturnToTitle(); };
  FMode = smGame;
  if (FTitleMenu) FTitleMenu->SetLocked(true);
  FPlayer->SetSuspended(false);
  if (FWinMenu) FWinMenu->SetLocked(false);
  if (FSysMenu) FSysMenu->SetLocked(false);
  if (FPlayer->WindowShown && FWinMenu) {
    FWinMenu->SetActive(true);
    FWinMenu->HitTest(FLastX, FLastY);
    FWinMenu->Draw();
    RequestRedraw();
  }
}
