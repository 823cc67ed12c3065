// Tests' access to the SDL side of platform::Host: its window, to send events to it and to look at
// it, and the pixels of its texture.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace platform {

struct HostProbe {
  static SDL_Window* Window(const Host& host);
  // The texture's pixel at (x, y) as 0xRRGGBB; 0 outside the texture.
  static uint32_t TexturePixel(const Host& host, int x, int y);
};

}  // namespace platform
