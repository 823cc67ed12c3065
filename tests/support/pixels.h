// Pixels of the compositor's units for tests: reading and filling 0xRRGGBB colours, solid "BM"
// pictures, and the screen with the main font on scripted glyphs, as text tests start from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "resources/dibunit.h"
#include "support/picture_writer.h"

namespace testsupport {

// 0xRRGGBB of a pixel of a 24- or 32-bit unit.
inline uint32_t PixelOf(const TDIBUnit& u, int x, int y) {
  const uint8_t* p = u.ScanLine(y) + size_t(x) * size_t(u.BytesPerPixel);
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Every pixel of a 24- or 32-bit unit in one colour; a 32-bit unit keeps its alpha bytes.
inline void FillUnit(TDIBUnit& u, uint32_t rgb) {
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) {
      uint8_t* p = u.ScanLine(y) + size_t(x) * size_t(u.BytesPerPixel);
      p[0] = uint8_t(rgb);
      p[1] = uint8_t(rgb >> 8);
      p[2] = uint8_t(rgb >> 16);
    }
}
// The same, and a 32-bit unit's alpha set to `alpha`.
inline void FillUnit(TDIBUnit& u, uint32_t rgb, uint8_t alpha) {
  FillUnit(u, rgb);
  if (u.BytesPerPixel != 4) return;
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) u.ScanLine(y)[size_t(x) * 4 + 3] = alpha;
}

// A solid "BM" picture of w x h at (x, y); 32-bit pictures get the given alpha.
inline std::vector<uint8_t> SolidBM(int w, int h, int16_t x, int16_t y, uint32_t rgb, int bits = 24,
                                    uint8_t alpha = 255) {
  PictureSpec spec;
  spec.width = w;
  spec.height = h;
  spec.bits = bits;
  spec.x = x;
  spec.y = y;
  const int bpp = bits / 8;
  const int32_t stride = PictureStride(w, bits);
  spec.pixels.assign(size_t(stride) * size_t(h), 0);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      uint8_t* p = spec.pixels.data() + size_t(r) * size_t(stride) + size_t(c) * size_t(bpp);
      p[0] = uint8_t(rgb);
      p[1] = uint8_t(rgb >> 8);
      p[2] = uint8_t(rgb >> 16);
      if (bpp == 4) p[3] = alpha;
    }
  return WriteBM(spec);
}

// An 800x600 screen whose main font is `face` at 28 pixels on the given glyph source, with its
// cache of 64 glyphs; smoothed text without outline or edge.
inline void TextScreen(TDIBBox& box, platform::GlyphSource& glyphs, const std::string& face) {
  box.Glyphs = &glyphs;
  box.CreateScreen(800, 600);
  box.MainFont->Name = face;
  box.MainFont->Height = -28;
  box.CreateMainFontCache(64);
  box.AntiAliasText = true;
  box.TextOutline = false;
  box.TextEdge = false;
}

}  // namespace testsupport
