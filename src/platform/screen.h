// The window's picture: what stands in for copying the screen unit to the window's device context.
#pragma once

#include <cstdint>

namespace platform {

// Receives rectangles of the 800x600 screen picture. `pixels` is the first byte of the bottom row
// of a bottom-up B,G,R picture of `width` x `height` with `stride` bytes per row; the rectangle
// (x, y, w, h) counts from the top left and lies inside the picture.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) = 0;
};

}  // namespace platform
