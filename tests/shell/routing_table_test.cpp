// The routes of presses, moves and releases: (shell mode and open screens, event) -> receivers,
// in the order they get the event.
#include <gtest/gtest.h>

#include <string>

#include "shell/input_routing.h"

namespace {

using R = TInputReceiver;
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

std::string Names(const TInputRoute& route) {
  static const char* const names[] = {"Dialog", "MovieSkip", "CgViewer", "SettingsMenu", "SavePanel",
                                      "Extras", "SysMenu",   "WinMenu",  "Player",       "TitleMenu"};
  std::string s;
  for (R r : route) s += std::string(s.empty() ? "" : ",") + names[int(r)];
  return s.empty() ? "-" : s;
}

enum Flag : unsigned {
  kDialog = 1, kPanel = 2, kInFrame = 4, kNotShown = 8, kShown = 16, kBacklog = 32, kSysActive = 64, kTitle = 128,
};

TRouteState State(TShellMode mode, unsigned flags) {
  TRouteState s;
  s.Mode = mode;
  s.DialogOpen = flags & kDialog;
  s.SavePanelOpen = flags & kPanel;
  s.InFrame = flags & kInFrame;
  s.NotShown = flags & kNotShown;
  s.WindowShown = flags & kShown;
  s.BacklogOpen = flags & kBacklog;
  s.SysMenuActive = flags & kSysActive;
  s.TitleMenuExists = flags & kTitle;
  return s;
}

struct PressCase {
  TShellMode mode;
  unsigned flags;
  int button;
  TInputRoute route;
};

TEST(RoutingTable, Presses) {
  const PressCase cases[] = {
      // The dialog takes every press, whatever the mode and the button.
      {smDialog, kDialog, kRight, {R::Dialog}},
      {smGame, kDialog | kShown, kLeft, {R::Dialog}},
      {smMovie, kDialog, kRight, {R::Dialog}},
      // The game's movie: a right press ends it; a left one goes on to the (suspended) player.
      {smMovie, 0, kRight, {R::MovieSkip}},
      {smMovie, 0, kLeft, {R::SysMenu, R::Player}},
      // The title's opening movie plays in the title mode: no right press ends it.
      {smTitle, kTitle, kRight, {R::SysMenu, R::Player, R::TitleMenu}},
      // The gallery viewer takes any button.
      {smCgViewer, 0, kRight, {R::CgViewer}},
      {smCgViewer, kInFrame | kNotShown, kMiddle, {R::CgViewer}},
      {smSettings, 0, kLeft, {R::SettingsMenu}},
      {smSettings, kInFrame, kRight, {R::SettingsMenu}},
      {smSaveLoad, kPanel, kLeft, {R::SavePanel}},
      {smGame, kPanel | kNotShown, kLeft, {R::SavePanel}},
      // Presses of the game chain inside a frame or before the window shows are dropped.
      {smGame, kInFrame | kShown, kLeft, {}},
      {smTitle, kNotShown | kTitle, kLeft, {}},
      {smExtras, kInFrame, kLeft, {}},
      {smExtras, 0, kLeft, {R::Extras}},
      {smExtras, kTitle | kShown, kRight, {R::Extras}},
      // The game chain: the window menu only with the message window or in the game mode.
      {smGame, 0, kLeft, {R::SysMenu, R::WinMenu, R::Player}},
      {smGame, kShown, kMiddle, {R::SysMenu, R::WinMenu, R::Player}},
      {smRecollection, 0, kLeft, {R::SysMenu, R::Player}},
      {smRecollection, kShown, kLeft, {R::SysMenu, R::WinMenu, R::Player}},
      {smTitle, kTitle, kLeft, {R::SysMenu, R::Player, R::TitleMenu}},
      {smTitle, 0, kLeft, {R::SysMenu, R::Player}},
      {smStartUp, 0, kLeft, {R::SysMenu, R::Player}},
      // The backlog does not change the press route.
      {smGame, kShown | kBacklog, kRight, {R::SysMenu, R::WinMenu, R::Player}},
  };
  for (const PressCase& c : cases)
    EXPECT_EQ(Names(RouteMouseDown(State(c.mode, c.flags), c.button)), Names(c.route))
        << "mode " << c.mode << " flags " << c.flags << " button " << c.button;
}

struct MoveCase {
  TShellMode mode;
  unsigned flags;
  TInputRoute route;
};

TEST(RoutingTable, Moves) {
  const MoveCase cases[] = {
      {smGame, kDialog | kShown | kBacklog, {R::Dialog}},
      {smGame, kBacklog | kShown | kSysActive, {R::Player}},
      {smSettings, kBacklog, {R::Player}},
      {smSettings, kShown | kTitle, {R::SettingsMenu}},
      {smSaveLoad, kPanel | kShown, {R::SavePanel}},
      // Moves reach the player before any menu, also inside a frame.
      {smGame, kShown | kInFrame, {R::Player, R::WinMenu}},
      {smGame, 0, {R::Player}},
      {smGame, kShown | kSysActive, {R::Player, R::WinMenu, R::SysMenu}},
      {smRecollection, kSysActive, {R::Player, R::SysMenu}},
      {smExtras, kTitle, {R::Player, R::Extras}},
      {smTitle, kTitle, {R::Player, R::TitleMenu}},
      {smTitle, kTitle | kSysActive, {R::Player, R::SysMenu, R::TitleMenu}},
      {smCgViewer, 0, {R::Player}},
  };
  for (const MoveCase& c : cases)
    EXPECT_EQ(Names(RouteMouseMove(State(c.mode, c.flags))), Names(c.route))
        << "mode " << c.mode << " flags " << c.flags;
}

TEST(RoutingTable, ReleasesReachThePlayerOutsideTheSettings) {
  EXPECT_EQ(Names(RouteMouseUp(State(smSettings, kShown))), "-");
  for (TShellMode m : {smGame, smTitle, smMovie, smSaveLoad, smDialog, smCgViewer, smExtras})
    EXPECT_EQ(Names(RouteMouseUp(State(m, kDialog | kPanel))), "Player") << m;
}

TEST(RoutingTable, RedrawsAfterHandledPressesOfScreensAndAfterEveryHandledMove) {
  for (R r : {R::Dialog, R::SettingsMenu, R::SavePanel, R::Extras}) {
    EXPECT_TRUE(RedrawsWhenHandled(r, false));
    EXPECT_TRUE(RedrawsWhenHandled(r, true));
  }
  for (R r : {R::SysMenu, R::WinMenu, R::TitleMenu}) {
    EXPECT_FALSE(RedrawsWhenHandled(r, false));
    EXPECT_TRUE(RedrawsWhenHandled(r, true));
  }
  EXPECT_FALSE(RedrawsWhenHandled(R::Player, true));
}

}  // namespace
