// Input of the main window: every event goes to its receivers by the shell's mode and by which
// screens are open (the routes are in input_routing.cpp).
#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "platform/clock.h"
#include "player/scnplay.h"
#include "shell/input_routing.h"
#include "shell/main.h"

namespace {
// The player keeps the shift set in one byte; every bit of the set fits in it.
uint8_t PlayerShift(platform::ShiftState shift) { return uint8_t(shift); }
}  // namespace

TRouteState TMainForm::RouteState() const {
  TRouteState s;
  s.Mode = FMode;
  s.DialogOpen = FDialog != nullptr;
  s.SavePanelOpen = SavePanelOpen();
  s.InFrame = FInFrame;
  s.NotShown = FNotShown;
  s.WindowShown = FPlayer && FPlayer->WindowShown;
  s.BacklogOpen = FPlayer && FPlayer->BacklogOpen;
  s.SysMenuActive = FSysMenu && FSysMenu->Active;
  s.TitleMenuExists = FTitleMenu != nullptr;
  return s;
}

bool TMainForm::DeliverMouseDown(TInputReceiver r, int button, platform::ShiftState shift, int x, int y) {
  switch (r) {
    case TInputReceiver::Dialog: return FDialog && FDialog->MouseDown(this, button, shift, x, y);
    case TInputReceiver::MovieSkip:
      if (MoviePlaying()) {
        StopMovie();
        FinishMovie();
        FMode = smGame;
        ResumePlayer();
        PlayerStep(true);
      }
      return true;
    case TInputReceiver::CgViewer: CgViewerNext(); return true;
    case TInputReceiver::SettingsMenu: return FSettingsMenu && FSettingsMenu->MouseDown(this, button, shift, x, y);
    case TInputReceiver::SavePanel: return SavePanelMouseDown(button, shift, x, y);
    case TInputReceiver::Extras: return ExtrasMouseDown(button, shift, x, y);
    case TInputReceiver::SysMenu: return FSysMenu && FSysMenu->MouseDown(this, button, shift, x, y);
    case TInputReceiver::WinMenu: return FWinMenu && FWinMenu->MouseDown(this, button, shift, x, y);
    case TInputReceiver::Player:
      if (FPlayer) FPlayer->MouseDown(button, PlayerShift(shift), x, y);
      return false;
    case TInputReceiver::TitleMenu:
      if (FTitleMenu) FTitleMenu->MouseDown(this, button, shift, x, y);
      return false;  // whatever the title menu did, the press was the player's too
  }
  return false;
}

bool TMainForm::DeliverMouseMove(TInputReceiver r, platform::ShiftState shift, int x, int y) {
  switch (r) {
    case TInputReceiver::Dialog: return FDialog && FDialog->MouseMove(this, shift, x, y);
    case TInputReceiver::SettingsMenu: return FSettingsMenu && FSettingsMenu->MouseMove(this, shift, x, y);
    case TInputReceiver::SavePanel: return SavePanelMouseMove(shift, x, y);
    case TInputReceiver::Extras: return ExtrasMouseMove(shift, x, y);
    case TInputReceiver::SysMenu: return FSysMenu && FSysMenu->MouseMove(this, shift, x, y);
    case TInputReceiver::WinMenu: return FWinMenu && FWinMenu->MouseMove(this, shift, x, y);
    case TInputReceiver::Player:
      if (FPlayer) FPlayer->MouseMove(PlayerShift(shift), x, y);
      return false;
    case TInputReceiver::TitleMenu: return FTitleMenu && FTitleMenu->MouseMove(this, shift, x, y);
    default: return false;
  }
}

void TMainForm::FormKeyDown(uint16_t& key, platform::ShiftState shift) {
  if (SavePanelKeyDown(key, shift)) {
    key = 0;
    return;
  }
  // Alt+Enter switches the display and nothing else: the story does not read on with it.
  if (key == platform::VK_RETURN && (shift & platform::ssAlt)) {
    if (MoviePlaying()) return;
    if (FFullScreen)
      SetWindowed();
    else
      SetFullScreen();
    Services.clock.Sleep(1000);
    return;
  }
  if (FPlayer) FPlayer->KeyDown(key, PlayerShift(shift));
}

void TMainForm::FormKeyUp(uint16_t& key, platform::ShiftState shift) {
  if (FPlayer) FPlayer->KeyUp(key, PlayerShift(shift));
}

void TMainForm::FormMouseDown(int button, platform::ShiftState shift, int x, int y) {
  for (TInputReceiver r : RouteMouseDown(RouteState(), button)) {
    if (!DeliverMouseDown(r, button, shift, x, y)) continue;
    if (RedrawsWhenHandled(r, false)) RequestRedraw();
    break;
  }
  // A dialog's press ends the route whether or not the dialog took it.
}

void TMainForm::FormMouseUp(int button, platform::ShiftState shift, int x, int y) {
  for (TInputReceiver r : RouteMouseUp(RouteState()))
    if (r == TInputReceiver::Player && FPlayer) FPlayer->MouseUp(button, PlayerShift(shift), x, y);
}

void TMainForm::FormMouseMove(platform::ShiftState shift, int x, int y) {
  if (x == FLastX && y == FLastY) return;  // a repeated move at the same place is nothing
  FLastX = x;
  FLastY = y;
  FLastShift = shift;
  for (TInputReceiver r : RouteMouseMove(RouteState())) {
    if (!DeliverMouseMove(r, shift, x, y)) continue;
    if (RedrawsWhenHandled(r, true)) RequestRedraw();
    break;
  }
}

// Left unhandled, the wheel turns into the event of its direction.
bool TMainForm::FormMouseWheel(platform::ShiftState, int, int, int) { return false; }

bool TMainForm::FormMouseWheelDown(platform::ShiftState, int, int) {
  if (FPlayer) FPlayer->WheelDown();
  return true;
}

bool TMainForm::FormMouseWheelUp(platform::ShiftState, int, int) {
  if (FPlayer) FPlayer->WheelUp();
  return true;
}

void TMainForm::FormDblClick() { SavePanelDblClick(); }
void TMainForm::FormDeactivate() { StopSkipping(); }

// --- receivers of screens still to come ---

