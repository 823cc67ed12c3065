// The SDL state behind platform::Host (host.cpp), also read by the tests' probe of the host.
#pragma once

#include <SDL.h>

#include "platform/host.h"
#include "platform/keys.h"

namespace platform {

struct Host::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool videoStarted = false;
  bool terminated = false;
  bool fullScreen = false;
  ShiftState buttons = 0;  // mouse buttons held, from the button events delivered
  int lastX = 0, lastY = 0;
  SDL_Cursor* arrow = nullptr;  // made at their first use
  SDL_Cursor* busy = nullptr;

  ShiftState Mods() const;
  // The renderer has already scaled the pointer to the 800x600 picture; full screen, a point on
  // the bars beside or above it belongs to the nearest edge, since the game covers the display.
  void ClientPoint(int& x, int& y) const;
  bool Handle(const SDL_Event& e, WindowEvents& events);
};

}  // namespace platform
