// Glyphs of the text fonts: what stands in for GetTextMetricsA and GetGlyphOutlineA.
// A font is a face name (Shift-JIS) and a height as the class library's TFont keeps it:
// a negative height is the character height in pixels, a positive one the cell height;
// both give a font of that many pixels here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The metrics the text code relies on: height = maximum width = the pixel size,
// descent about 0.14 of it, ascent the rest.
struct TextMetrics {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
};

struct GlyphPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// One glyph: the black box (size of the bitmap), the origin of its top-left corner
// relative to the pen on the baseline (y upwards), and the advance.
struct GlyphMetrics {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  GlyphPoint gmptGlyphOrigin;
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};

enum class GlyphFormat {
  Gray,  // coverage levels 0-64
  Mono,  // 0 or 1, without anti-aliasing
};

// Row pitch of a glyph bitmap: rows padded to 4 bytes.
constexpr uint32_t GlyphPitch(uint32_t width) { return (width + 3) & ~3u; }

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;

  // False when no font can be had for the face and height; `out` is then zeroed.
  virtual bool Metrics(const std::string& face, int32_t height, TextMetrics& out) = 0;

  // Renders the character `code` (a single byte, or lead byte x 256 + trail byte) into `bits`:
  // gmBlackBoxY rows top-down of gmBlackBoxX values, each row GlyphPitch(gmBlackBoxX) bytes;
  // `bits` is resized to exactly that (empty for a blank character, whose black box is 1 x 1).
  // False when the code has no character or the font no glyph for it; metrics and bits are
  // then left untouched.
  virtual bool Glyph(const std::string& face, int32_t height, uint16_t code, GlyphFormat format,
                     GlyphMetrics& metrics, std::vector<uint8_t>& bits) = 0;
};

// The installed fonts through fontconfig and FreeType. "ＭＳ ゴシック" maps to IPAGothic and
// "ＭＳ 明朝" to IPAMincho; other faces are asked of fontconfig by name.
std::unique_ptr<GlyphSource> CreateFontGlyphs();

// The fontconfig family a face name is looked up as (UTF-8).
std::string FontFamilyOf(const std::string& face);

}  // namespace platform
