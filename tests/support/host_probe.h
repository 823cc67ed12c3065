// Tests' access to the SDL side of platform::Host: its window, to send events to it and to look at
// it, and the pixels of its picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace platform {

struct HostProbe {
  static SDL_Window* Window(const Host& host);
  // The picture's pixel at (x, y) as 0xRRGGBB (from the window's surface or the texture,
  // wherever it is); 0 outside the picture.
  static uint32_t TexturePixel(const Host& host, int x, int y);
  // The picture is in the window's own surface (no renderer), not in the scaled texture.
  static bool OnWindowSurface(const Host& host);
  // The picture's pixels of a rectangle (right and bottom exclusive, within the picture), row by
  // row as 0xRRGGBB, read under one lock; empty when the rectangle is not inside the picture.
  static std::vector<uint32_t> TexturePixels(const Host& host, int left, int top, int right, int bottom);
};

}  // namespace platform
