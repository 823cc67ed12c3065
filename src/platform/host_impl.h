// The SDL state behind platform::Host (host.cpp), also read by the tests' probe of the host.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"
#include "platform/keys.h"

namespace platform {

// The picture lives in one of two places. While the window's client area is the picture's own
// size, the converted rows go straight into the window's own surface (one pass, no renderer).
// Otherwise (full screen on a larger display, a window made larger from outside) they go into a
// streaming texture that a renderer scales and letterboxes. A window never has both at once:
// the renderer is destroyed before the surface is taken, and the surface is left alone while
// the renderer exists.
struct Host::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own (the window frees it); null on the renderer
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int renderDriver = -1;       // the render driver the window was made for, found at creation
  bool surfaceUsable = true;   // false once the window's surface proved unfit (its format, its size)
  bool repaint = false;        // the picture was lost in a move: the game is asked for it again
  bool videoStarted = false;
  bool terminated = false;
  bool fullScreen = false;
  ShiftState buttons = 0;  // mouse buttons held, from the button events delivered
  int lastX = 0, lastY = 0;
  SDL_Cursor* arrow = nullptr;  // made at their first use
  SDL_Cursor* busy = nullptr;

  ShiftState Mods() const;
  // On the renderer SDL has already scaled the pointer to the 800x600 picture; full screen, a
  // point on the bars beside or above it belongs to the nearest edge, since the game covers the
  // display.
  void ClientPoint(int& x, int& y) const;
  bool Handle(const SDL_Event& e, WindowEvents& events);

  // The window's client area is the picture's size, so the picture can go to its surface.
  bool WantsSurface() const;
  // Puts the picture where the window's size wants it, showing `picture` (800x600, as
  // ReadPicture gives it) there, or black when null. False when neither place can be made.
  bool Place(const uint32_t* picture);
  void DropRenderer();
  // Moves the picture when the window's size no longer fits where it is. A texture's picture
  // goes along; a surface's is lost with the resize (black, and `repaint` is set).
  void Refit();
  // The whole picture out of its place, or into it (black when null).
  bool Read(uint32_t* out);
  bool Write(const uint32_t* picture);
  // The picture's memory for the rectangle `r`: its first pixel and the bytes between rows.
  // Every successful lock is followed by one Unlock.
  bool Lock(const SDL_Rect& r, uint8_t*& at, int& pitch);
  void Unlock();
  // Sends the picture to the screen: the rectangle `r` of it, or all of it when null.
  void Show(const SDL_Rect* r);
};

}  // namespace platform
