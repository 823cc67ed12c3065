// Who receives each input event of the main window. The route depends only on the state at
// the moment of the event: the shell's mode, which of its screens are open and two flags of
// the player. The receivers get the event in the route's order, and the first that reports
// it handled ends the route (the player never does; it only queues).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "shell/main.h"

enum class TInputReceiver : uint8_t {
  Dialog,        // the open yes/no dialog
  MovieSkip,     // a right press ends the game's movie
  CgViewer,      // the gallery viewer's next picture
  SettingsMenu,  // the settings screen's picture menu
  SavePanel,     // the save/load screen
  Extras,        // the extras screens
  SysMenu,       // the system menu
  WinMenu,       // the window menu
  Player,        // the scenario player
  TitleMenu,     // the title menu
};

struct TRouteState {
  TShellMode Mode = smNone;
  bool DialogOpen = false;
  bool SavePanelOpen = false;
  bool InFrame = false;
  bool NotShown = false;
  bool WindowShown = false;  // the player's message window is on the screen
  bool BacklogOpen = false;
  bool SysMenuActive = false;
  bool TitleMenuExists = false;
};

struct TInputRoute {
  std::array<TInputReceiver, 4> Receivers{};
  int Count = 0;

  TInputRoute() = default;
  TInputRoute(std::initializer_list<TInputReceiver> list) {
    for (TInputReceiver r : list) Add(r);
  }
  void Add(TInputReceiver r) {
    if (Count < int(Receivers.size())) Receivers[size_t(Count++)] = r;
  }
  const TInputReceiver* begin() const { return Receivers.data(); }
  const TInputReceiver* end() const { return Receivers.data() + Count; }
  bool operator==(const TInputRoute& o) const {
    if (Count != o.Count) return false;
    for (int i = 0; i < Count; ++i)
      if (Receivers[size_t(i)] != o.Receivers[size_t(i)]) return false;
    return true;
  }
};

// A mouse press; an empty route ignores it.
TInputRoute RouteMouseDown(const TRouteState& s, int button);
// A pointer move that is not a repeat of the last one.
TInputRoute RouteMouseMove(const TRouteState& s);
// A mouse release: the player alone, except in the settings screen.
TInputRoute RouteMouseUp(const TRouteState& s);
// Whether the shell requests a redraw when the receiver reports a press (or a move) handled.
// The menus' presses draw through their own select handlers.
bool RedrawsWhenHandled(TInputReceiver r, bool move);
