/*
 * Turns a snapshot of the shell's state into an ordered receiver list, testing exclusive screens
 * first so that they get the event alone. The form builds each route before delivery, so a
 * receiver that changes the mode cannot alter it. Nothing here keeps state.
 */
#include "shell/input_routing.h"

#include "platform/keys.h"

using R = TInputReceiver;

TInputRoute RouteMouseDown(const TRouteState& s, int button) {
  if (s.DialogOpen) return {R::Dialog};
  if (button == platform::mbRight && s.Mode == smMovie) return {R::MovieSkip};
  if (s.Mode == smCgViewer) return {R::CgViewer};
  if (s.Mode == smSettings) return {R::SettingsMenu};
  if (s.SavePanelOpen) return {R::SavePanel};
  // A press delivered by a nested message loop during a frame, or before the window shows.
  if (s.InFrame || s.NotShown) return {};
  if (s.Mode == smExtras) return {R::Extras};
  TInputRoute route{R::SysMenu};
  if (s.WindowShown || s.Mode == smGame) route.Add(R::WinMenu);
  route.Add(R::Player);
  // With the window menu added, this is the fourth receiver, the most a route holds; Add silently
  // drops a fifth.
  if (s.TitleMenuExists) route.Add(R::TitleMenu);
  return route;
}

TInputRoute RouteMouseMove(const TRouteState& s) {
  if (s.DialogOpen) return {R::Dialog};
  if (s.BacklogOpen) return {R::Player};
  if (s.Mode == smSettings) return {R::SettingsMenu};
  if (s.SavePanelOpen) return {R::SavePanel};
  TInputRoute route{R::Player};
  if (s.WindowShown) route.Add(R::WinMenu);
  if (s.SysMenuActive) route.Add(R::SysMenu);
  if (s.Mode == smExtras)
    route.Add(R::Extras);
  else if (s.TitleMenuExists)
    route.Add(R::TitleMenu);
  return route;
}

TInputRoute RouteMouseUp(const TRouteState& s) {
  if (s.Mode == smSettings) return {};
  return {R::Player};
}

bool RedrawsWhenHandled(TInputReceiver r, bool move) {
  // For the system menu a handled move gives true here, a handled press false below.
  if (move) return r != R::Player;
  switch (r) {
    case R::Dialog:
    case R::SettingsMenu:
    case R::SavePanel:
    case R::Extras:
      return true;
    default:
      return false;
  }
}
