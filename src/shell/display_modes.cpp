// Display modes: the game in its bordered window centred on the desktop, or full screen at
// 800x600. The choice lives in FullScreenSetting; a desktop of at most 800x600 always plays
// full screen, and losing the focus leaves full screen, every time.
//
// FSwitchingDisplay guards a switch while it runs. The host's switch is complete when its call
// returns and sends no deactivation of its own, so the guard is down again once a switch is
// done: the next deactivation is always the reader's.
#include "platform/window.h"
#include "shell/main.h"

namespace {

bool SmallDesktop(int32_t width, int32_t height) {
  return width <= TMainForm::kClientWidth || height <= TMainForm::kClientHeight;
}

}  // namespace

void TMainForm::SetFullScreen() {
  platform::Window& window = Services.window;
  // The host tests the mode and switches in one call; when the display refuses, nothing changes.
  FSwitchingDisplay = true;
  const bool switched = window.SetFullScreen(true);
  FSwitchingDisplay = false;
  if (!switched) return;
  window.GetDesktopSize(FDesktopWidth, FDesktopHeight);
  FFullScreen = true;
  FullScreenSetting() = 1;
}

void TMainForm::SetWindowed() {
  platform::Window& window = Services.window;
  FSwitchingDisplay = true;
  window.SetFullScreen(false);  // the desktop's own display mode and the bordered window
  window.GetDesktopSize(FDesktopWidth, FDesktopHeight);
  FStartDesktopWidth = FDesktopWidth;
  FStartDesktopHeight = FDesktopHeight;
  if (SmallDesktop(FDesktopWidth, FDesktopHeight)) {
    SetFullScreen();
    return;
  }
  FFullScreen = false;
  int outerWidth = 0, outerHeight = 0;
  window.GetOuterSize(outerWidth, outerHeight);
  const int top = (FDesktopHeight - outerHeight) / 2;  // truncated toward zero
  const int left = (FDesktopWidth - outerWidth) / 2;
  window.SetOuterPosition(left, top);
  FSwitchingDisplay = false;
  FullScreenSetting() = 0;
}

void TMainForm::AppActivate() {
  Services.window.GetDesktopSize(FDesktopWidth, FDesktopHeight);
  if (SmallDesktop(FDesktopWidth, FDesktopHeight))
    SetFullScreen();
  else if (FFullScreen)
    SetWindowed();
}

void TMainForm::AppDeactivate() {
  StopSkipping();
  if (FSwitchingDisplay) {
    FSwitchingDisplay = false;
    return;
  }
  if (FFullScreen) SetWindowed();
}
