// The glyph cache on the installed IPA fonts at every size the text layouts use.
#include <gtest/gtest.h>

#include "graphics/fontcash.h"
#include "platform/glyphs.h"

namespace {

std::vector<uint16_t> SampleCodes() {
  std::vector<uint16_t> codes;
  for (int c = 0x21; c <= 0x7E; ++c) codes.push_back(static_cast<uint16_t>(c));
  for (int c = 0xA1; c <= 0xDF; ++c) codes.push_back(static_cast<uint16_t>(c));
  // Symbols, full-width letters, kana, Greek and Cyrillic, box drawing, the NEC row,
  // and two rows of kanji.
  for (int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x93, 0x9F, 0xE0, 0xEA})
    for (int t = 0x40; t <= 0xFC; ++t)
      if (t != 0x7F) codes.push_back(static_cast<uint16_t>(lead * 256 + t));
  return codes;
}

TEST(TextFonts, EveryGlyphFitsItsSlotWithStoredLevelsOnly) {
  auto glyphs = platform::CreateFontGlyphs();
  const std::vector<uint16_t> codes = SampleCodes();
  for (const char* face : {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"}) {
    for (int size : {18, 20, 22, 24, 28}) {
      TFont font;
      font.Name = face;
      font.Height = -size;
      TFontCash cache(glyphs.get());
      cache.SetFont(font);
      cache.SetCapacity(64);
      ASSERT_EQ(cache.CellHeight, size);
      ASSERT_EQ(cache.Scale, size < 24 ? 2 : 0);
      const TFont& rendered = size < 24 ? *cache.DoubleFont : font;
      int drawn = 0;
      for (uint16_t code : codes) {
        // What the renderer hands over must fit without clipping.
        platform::GlyphMetrics raw;
        std::vector<uint8_t> bits;
        if (!glyphs->Glyph(rendered.Name, rendered.Height, code, platform::GlyphFormat::Gray, raw, bits)) continue;
        if (cache.Scale == 0) {
          ASSERT_LE(raw.gmBlackBoxX, static_cast<uint32_t>(size)) << size << " " << std::hex << code;
          ASSERT_LE(raw.gmBlackBoxY, static_cast<uint32_t>(size)) << size << " " << std::hex << code;
        } else {
          ASSERT_LE(std::max(raw.gmptGlyphOrigin.x, 0) + static_cast<int>(raw.gmBlackBoxX), 2 * size)
              << size << " " << std::hex << code;
          ASSERT_LE(raw.gmBlackBoxY, static_cast<uint32_t>(2 * size)) << size << " " << std::hex << code;
        }
        platform::GlyphMetrics m;
        const uint8_t* stored = cache.GetGlyph(code, m);
        ASSERT_LE(platform::GlyphPitch(m.gmBlackBoxX) * m.gmBlackBoxY, cache.SlotSize());
        const uint32_t pitch = platform::GlyphPitch(m.gmBlackBoxX);
        for (uint32_t r = 0; r < m.gmBlackBoxY; ++r) {
          for (uint32_t c = 0; c < m.gmBlackBoxX; ++c) {
            uint8_t v = stored[r * pitch + c];
            ASSERT_TRUE(v <= 1 || (v >= 5 && v <= 63)) << size << " " << std::hex << code << " " << int(v);
            bool border = r == 0 || c == 0 || r + 1 == m.gmBlackBoxY || c + 1 == m.gmBlackBoxX;
            if (border) {
              ASSERT_LE(v, 1) << size << " " << std::hex << code;
            }
          }
        }
        ++drawn;
      }
      EXPECT_GT(drawn, 1500) << size;
    }
  }
}

}  // namespace
