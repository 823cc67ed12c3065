/*
 * Renders single characters through FreeType, in font files that fontconfig picks for a face name.
 * Metrics and Glyph both reduce the height to a pixel size and get their face from FaceOf, which
 * loads the font configuration on first need and remembers its answers, failures included. Metrics
 * computes its numbers from the size alone, while Glyph maps the code to Unicode, loads the bitmap
 * and rewrites it as one byte a pixel. Faces are shared between heights, so the size is set before
 * each load.
 */
#include "platform/glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "platform/sjis.h"

namespace platform {
namespace {

// "ＭＳ ゴシック" and "ＭＳ 明朝"
constexpr char kGothicFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr char kMinchoFace[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";

int32_t PixelSize(int32_t height) { return height < 0 ? -height : height; }

// Rounded to the nearest pixel: size 16 gives 2.24, so a descent of 2 and an ascent of 14.
int32_t DescentOf(int32_t size) { return static_cast<int32_t>(std::lround(size * 0.14)); }

class FontGlyphs : public GlyphSource {
 public:
  FontGlyphs() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontGlyphs() override {
    // Faces go before the library they were opened from. Walking faces_ frees each one once;
    // byName_ may hold the same face under several names.
    for (auto& [key, face] : faces_) {
      if (face) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
    if (config_) FcConfigDestroy(config_);
  }
  FontGlyphs(const FontGlyphs&) = delete;
  FontGlyphs& operator=(const FontGlyphs&) = delete;

  bool Metrics(const std::string& face, int32_t height, TextMetrics& out) override {
    out = TextMetrics();
    int32_t size = PixelSize(height);
    if (size <= 0 || !FaceOf(face)) return false;
    out.tmHeight = size;
    out.tmDescent = DescentOf(size);
    out.tmAscent = size - out.tmDescent;
    out.tmAveCharWidth = size / 2;
    out.tmMaxCharWidth = size;
    return true;
  }

  bool Glyph(const std::string& faceName, int32_t height, uint16_t code, GlyphFormat format,
             GlyphMetrics& metrics, std::vector<uint8_t>& bits) override {
    int32_t size = PixelSize(height);
    if (size <= 0) return false;
    FT_Face face = FaceOf(faceName);
    if (!face) return false;
    char32_t ch = SjisCodeToUnicode(code);
    if (ch == 0) return false;
    // Index 0 is the font's missing-glyph box, which is refused rather than drawn.
    FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    FT_Int32 flags = FT_LOAD_RENDER;
    flags |= format == GlyphFormat::Mono ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;

    GlyphMetrics m;
    // The advance is in 1/64 pixel; adding 32 rounds it to the nearest pixel, so 544 (8.5 pixels)
    // becomes 9.
    m.gmCellIncX = static_cast<int16_t>((slot->advance.x + 32) >> 6);
    m.gmCellIncY = 0;
    if (bm.width == 0 || bm.rows == 0) {
      // A blank character: a 1 x 1 black box and no bits, as the system's renderer reports it.
      m.gmBlackBoxX = 1;
      m.gmBlackBoxY = 1;
      m.gmptGlyphOrigin = {slot->bitmap_left, slot->bitmap_top};
      metrics = m;
      bits.clear();
      return true;
    }
    m.gmBlackBoxX = bm.width;
    m.gmBlackBoxY = bm.rows;
    m.gmptGlyphOrigin = {slot->bitmap_left, slot->bitmap_top};
    uint32_t pitch = GlyphPitch(bm.width);
    bits.assign(static_cast<size_t>(pitch) * bm.rows, 0);
    for (uint32_t r = 0; r < bm.rows; ++r) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
      uint8_t* dst = bits.data() + static_cast<size_t>(r) * pitch;
      for (uint32_t c = 0; c < bm.width; ++c) {
        // Mono rows pack eight pixels a byte, leftmost in the high bit: column 10 is bit 5 of byte
        // 1. In gray rows, adding 127 rounds the division, and 255 gives exactly 64.
        if (mono) {
          dst[c] = (src[c >> 3] >> (7 - (c & 7))) & 1;
        } else {
          // 0-255 coverage to the 65 levels 0-64
          dst[c] = static_cast<uint8_t>((src[c] * 64 + 127) / 255);
        }
      }
    }
    // A font may return a gray bitmap even when mono was asked for. Half coverage is the
    // threshold: a source value of 126 becomes level 32 and so 1, while 125 becomes 31 and so 0.
    if (format == GlyphFormat::Mono && !mono) {
      for (auto& b : bits) b = b >= 32 ? 1 : 0;
    }
    metrics = m;
    return true;
  }

 private:
  // The face for a face name, opened once; null when fontconfig offers no usable file.
  FT_Face FaceOf(const std::string& faceName) {
    if (!library_) return nullptr;
    auto named = byName_.find(faceName);
    if (named != byName_.end()) return named->second;
    FT_Face face = nullptr;
    std::string family = FontFamilyOf(faceName);
    // A configuration of our own, loaded on first use and freed with the source.
    if (!config_ && !configTried_) {
      // Set before the load, so that a failed load is not tried again for every new name.
      configTried_ = true;
      config_ = FcInitLoadConfigAndFonts();
    }
    if (config_) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      // Both substitutions must precede the match. It returns the closest font, so a family that
      // is not installed can still yield a face.
      FcConfigSubstitute(config_, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(config_, pattern, &result);
      if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
          FcPatternGetInteger(match, FC_INDEX, 0, &index);
          // The key copies the file name, which belongs to the match and dies with it. Names that
          // lead to the same file and index share one face.
          auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
          auto open = faces_.find(key);
          if (open != faces_.end()) {
            face = open->second;
          } else {
            if (FT_New_Face(library_, key.first.c_str(), index, &face) != 0) face = nullptr;
            faces_[key] = face;
          }
        }
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    byName_[faceName] = face;
    return face;
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  bool configTried_ = false;
  // Owns the faces, by file and index within the file; null marks one that would not open.
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::string, FT_Face> byName_;
};

}  // namespace

std::string FontFamilyOf(const std::string& face) {
  // Compared byte for byte in Shift-JIS, so a name that differs in width or spacing goes to
  // fontconfig as it is.
  if (face == kGothicFace) return "IPAGothic";
  if (face == kMinchoFace) return "IPAMincho";
  return SjisToUtf8(face);
}

std::unique_ptr<GlyphSource> CreateFontGlyphs() { return std::make_unique<FontGlyphs>(); }

}  // namespace platform
