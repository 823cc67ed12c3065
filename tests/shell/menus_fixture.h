// A started main window with its window menu and system menu built from the fixture's data
// archive, put into the game with the message window shown.
#pragma once

#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell_fixture.h"

class ShellMenusTest : public ShellTest {
 protected:
  TMainForm& Started() {
    InstallAll();
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    return f;
  }
  // The game with the player running, not suspended, its message window shown and the window
  // menu active beside it.
  TMainForm& InGame() {
    TMainForm& f = Started();
    f.FMode = smGame;
    f.FPlayer->Running = true;
    f.FPlayer->Suspended = false;
    f.FPlayer->WindowShown = true;
    f.FWinMenu->SetActive(true);
    return f;
  }
  // A move onto the point, then a press there, as the window delivers them.
  static void ClickAt(TMainForm& f, int x, int y, int button = 0) {
    f.FormMouseMove(0, x, y);
    f.FormMouseDown(button, 0, x, y);
  }
  // Where the window menu's item i and the system menu's item i lie.
  static int WinX(int i) { return 100 * i + 5; }
  static constexpr int kWinY = 505;
  static constexpr int kSysX = 360;
  static int SysY(int i) { return 175 + 40 * i; }

  // Blue, green, red of a screen pixel.
  std::vector<int> ScreenPixel(TMainForm& f, int x, int y) {
    const uint8_t* p = f.FBox->PixelAt(f.FBox->ScreenUnit.get(), x, y);
    if (!p) return {};
    return {p[0], p[1], p[2]};
  }
};
