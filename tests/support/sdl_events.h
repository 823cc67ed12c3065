// SDL events pushed into the queue of a window as the reader's hand would make them, for tests
// that drive the real window: the events are delivered by the window's own message loop.
#pragma once

#include <SDL.h>

namespace testsupport {

// A press and a release of the button at (x, y) of the window.
inline void PushSdlClick(SDL_Window* window, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

inline void PushSdlMove(SDL_Window* window, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

// Notches of the wheel: positive away from the user.
inline void PushSdlWheel(SDL_Window* window, int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window);
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

// A key pressed and let go, with the modifier keys held.
inline void PushSdlKey(SDL_Window* window, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
}

// The window manager's close button.
inline void PushSdlClose(SDL_Window* window) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
}

}  // namespace testsupport
