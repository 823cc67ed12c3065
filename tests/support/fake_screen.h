// A window picture that records every rectangle presented to it, with a copy of its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

class FakeScreen : public platform::Screen {
 public:
  struct Shown {
    int x, y, w, h;
    std::vector<uint8_t> pixels;  // the rectangle's B,G,R bytes, top row first
  };

  void Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) override {
    Shown s{x, y, w, h, {}};
    // Every byte handed over must lie inside the picture.
    inside = inside && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height;
    if (x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height) {
      for (int r = y; r < y + h; ++r) {
        const uint8_t* row = pixels + size_t(height - 1 - r) * size_t(stride) + size_t(x) * 3;
        s.pixels.insert(s.pixels.end(), row, row + size_t(w) * 3);
      }
    }
    shown.push_back(std::move(s));
  }

  std::vector<Shown> shown;
  bool inside = true;  // false once a rectangle reached outside the picture
};
