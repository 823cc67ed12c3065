// Tests' access to the SDL side of platform::Host: its window, to send events to it and to look at
// it, and the pixels of its picture.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace platform {

struct HostProbe {
  static SDL_Window* Window(const Host& host);
  // The picture's pixel at (x, y) as 0xRRGGBB (from the window's surface or the texture,
  // wherever it is); 0 outside the picture.
  static uint32_t TexturePixel(const Host& host, int x, int y);
  // The picture is in the window's own surface (no renderer), not in the scaled texture.
  static bool OnWindowSurface(const Host& host);
};

}  // namespace platform
