// A glyph source with scripted glyphs that records what was asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/glyphs.h"

class FakeGlyphs : public platform::GlyphSource {
 public:
  struct Scripted {
    platform::GlyphMetrics metrics;
    std::vector<uint8_t> levels;  // gmBlackBoxY rows of gmBlackBoxX levels, unpadded
  };
  struct Call {
    std::string face;
    int32_t height;
    uint16_t code;
    platform::GlyphFormat format;
  };

  // Metrics as the real layer reports them: height = maximum width = size.
  bool Metrics(const std::string& face, int32_t height, platform::TextMetrics& out) override {
    out = platform::TextMetrics();
    int32_t size = height < 0 ? -height : height;
    if (size == 0 || face == refusedFace) return false;
    out.tmHeight = size;
    out.tmDescent = descent >= 0 ? descent : (size * 14 + 50) / 100;
    out.tmAscent = size - out.tmDescent;
    out.tmAveCharWidth = size / 2;
    out.tmMaxCharWidth = size;
    return true;
  }

  bool Glyph(const std::string& face, int32_t height, uint16_t code, platform::GlyphFormat format,
             platform::GlyphMetrics& metrics, std::vector<uint8_t>& bits) override {
    calls.push_back({face, height, code, format});
    auto it = glyphs.find(code);
    const Scripted* g = it != glyphs.end() ? &it->second : (fallback ? &*fallback : nullptr);
    if (!g) return false;
    metrics = g->metrics;
    uint32_t w = metrics.gmBlackBoxX, h = metrics.gmBlackBoxY;
    uint32_t pitch = platform::GlyphPitch(w);
    bits.assign(static_cast<size_t>(pitch) * h, 0);
    for (uint32_t r = 0; r < h; ++r) {
      for (uint32_t c = 0; c < w; ++c) {
        size_t at = static_cast<size_t>(r) * w + c;
        uint8_t v = at < g->levels.size() ? g->levels[at] : 0;
        if (format == platform::GlyphFormat::Mono) v = v >= 32 ? 1 : 0;
        bits[static_cast<size_t>(r) * pitch + c] = v;
      }
    }
    return true;
  }

  // A glyph of w x h levels, all `level`, with its top-left corner at (x, y) above the baseline.
  static Scripted Block(uint32_t w, uint32_t h, uint8_t level, int32_t x = 0, int32_t y = 0, int16_t advance = 0) {
    Scripted s;
    s.metrics.gmBlackBoxX = w;
    s.metrics.gmBlackBoxY = h;
    s.metrics.gmptGlyphOrigin = {x, y};
    s.metrics.gmCellIncX = advance;
    s.levels.assign(static_cast<size_t>(w) * h, level);
    return s;
  }

  std::map<uint16_t, Scripted> glyphs;
  std::optional<Scripted> fallback;  // for codes without a scripted glyph; none refuses them
  std::string refusedFace;           // a face with no font
  int32_t descent = -1;              // fixed descent; -1 for 0.14 of the size
  std::vector<Call> calls;
};
