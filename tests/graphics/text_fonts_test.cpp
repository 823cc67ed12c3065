// The glyph cache on the installed IPA fonts at every size the text layouts use.
#include <gtest/gtest.h>

#include "graphics/fontcash.h"
#include "platform/glyphs.h"

namespace {

constexpr char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";

// The real glyphs, keeping the last bitmap handed to the cache.
class KeepLast : public platform::GlyphSource {
 public:
  // Only a reference is kept, so the real source must outlive this object.
  explicit KeepLast(platform::GlyphSource& real) : real_(real) {}
  bool Metrics(const std::string& face, int32_t height, platform::TextMetrics& out) override {
    return real_.Metrics(face, height, out);
  }
  bool Glyph(const std::string& face, int32_t height, uint16_t code, platform::GlyphFormat format,
             platform::GlyphMetrics& metrics, std::vector<uint8_t>& bits) override {
    // Each call records its outcome in ok, but last and lastBits change on success alone. After a
    // failure they still describe an earlier glyph, so ok has to be read first.
    ok = real_.Glyph(face, height, code, format, metrics, bits);
    if (ok) {
      last = metrics;
      lastBits = bits;
    }
    return ok;
  }
  bool ok = false;
  platform::GlyphMetrics last;
  std::vector<uint8_t> lastBits;

 private:
  platform::GlyphSource& real_;
};

// The Shift-JIS codes of the level-1 kanji: JIS rows 0x30-0x4F, the last row ending at 0x4F53.
std::vector<uint16_t> Level1Kanji() {
  std::vector<uint16_t> codes;
  for (int j1 = 0x30; j1 <= 0x4F; ++j1) {
    for (int j2 = 0x21; j2 <= (j1 == 0x4F ? 0x53 : 0x7E); ++j2) {
      // Two JIS rows share one lead byte: odd rows take the lower trail bytes, even rows those
      // from 0x9F up. For 0x3021 the lead is 0x31 / 2 + 0x70 = 0x88 and the trail 0x21 + 0x7E =
      // 0x9F, giving 0x889F. In odd rows the larger offset from 0x60 on steps over trail byte
      // 0x7F.
      int lead = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
      int trail = j1 % 2 ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
      codes.push_back(static_cast<uint16_t>(lead * 256 + trail));
    }
  }
  return codes;
}

// Every band of rows that has ink in the rendering the cache starts from (two rows at double
// height, one row otherwise) keeps ink in its row of the stored glyph.
TEST(TextFonts, StoredGlyphsKeepEveryInkedBandOfLevelOneKanji) {
  auto real = platform::CreateFontGlyphs();
  KeepLast glyphs(*real);
  const std::vector<uint16_t> codes = Level1Kanji();
  // 31 full rows of 94 codes plus 51 in the last row make 2965; the first and last codes pin both
  // ends of the conversion.
  ASSERT_EQ(codes.size(), 2965u);
  ASSERT_EQ(codes.front(), 0x889F);
  ASSERT_EQ(codes.back(), 0x9872);
  for (const char* face : {kMincho, kGothic}) {
    for (int size : {18, 20, 22, 24}) {
      TFont font;
      font.Name = face;
      font.Height = -size;
      TFontCash cache(&glyphs);
      cache.SetFont(font);
      cache.SetCapacity(4);
      const size_t band = cache.Scale ? 2 : 1;
      const size_t room = cache.Scale ? 2 * static_cast<size_t>(size) : static_cast<size_t>(size);
      int lost = 0;
      for (uint16_t code : codes) {
        // Cleared before each lookup, so that a glyph served without asking the source fails the
        // assertion below instead of being compared with another code's bitmap.
        glyphs.ok = false;
        platform::GlyphMetrics m;
        const uint8_t* stored = cache.GetGlyph(code, m);
        ASSERT_TRUE(glyphs.ok) << size << " " << std::hex << code;
        const platform::GlyphMetrics& raw = glyphs.last;
        // At double height a positive origin moves the ink right, and columns pushed to room or
        // beyond are not expected to survive. A negative origin counts as 0.
        const size_t lead = cache.Scale ? static_cast<size_t>(std::max(raw.gmptGlyphOrigin.x, 0)) : 0;
        const uint32_t rawPitch = platform::GlyphPitch(raw.gmBlackBoxX);
        const uint32_t pitch = platform::GlyphPitch(m.gmBlackBoxX);
        for (size_t r = 0; r < raw.gmBlackBoxY && !glyphs.lastBits.empty(); ++r) {
          bool inked = false;
          for (size_t c = 0; c < raw.gmBlackBoxX && lead + c < room; ++c)
            inked = inked || glyphs.lastBits[r * rawPitch + c] >= 8;
          if (!inked) continue;
          // The stored glyph has a one-pixel border, hence the + 1: at double height rendered rows
          // 4 and 5 both land in stored row 3. A row past the stored height counts as lost.
          const size_t row = r / band + 1;
          bool kept = false;
          for (uint32_t c = 0; row < m.gmBlackBoxY && c < m.gmBlackBoxX; ++c) kept = kept || stored[row * pitch + c] >= 5;
          // The first five losses of each face and size are reported singly, the rest only through
          // the total. std::dec is needed because std::hex stays in force on the stream.
          if (!kept && ++lost <= 5) ADD_FAILURE() << "size " << size << " code " << std::hex << code << " row " << std::dec << r;
        }
      }
      EXPECT_EQ(lost, 0) << "size " << size;
    }
  }
}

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
  for (const char* face : {kGothic, kMincho}) {
    for (int size : {18, 20, 22, 24, 28}) {
      TFont font;
      font.Name = face;
      font.Height = -size;
      TFontCash cache(glyphs.get());
      cache.SetFont(font);
      cache.SetCapacity(64);
      ASSERT_EQ(cache.CellHeight, size);
      ASSERT_EQ(cache.Scale, size < 24 ? 2 : 0);
      // Below 24 the cache starts from a font of double height, so the direct call has to use that
      // font to measure the same bitmap.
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
          // The left bearing uses up room too: at size 20, an origin of 3 and a width of 37 just
          // fit the 40 columns.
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
            // Levels 2 to 4 and 64 must not appear in a stored glyph.
            ASSERT_TRUE(v <= 1 || (v >= 5 && v <= 63)) << size << " " << std::hex << code << " " << int(v);
            bool border = r == 0 || c == 0 || r + 1 == m.gmBlackBoxY || c + 1 == m.gmBlackBoxX;
            if (border) {
              ASSERT_LE(v, 1) << size << " " << std::hex << code;
            }
          }
        }
        ++drawn;
      }
      // Codes the font cannot render are skipped above, so this floor, out of 2037 codes tried,
      // keeps the test from passing on an almost empty font.
      EXPECT_GT(drawn, 1500) << size;
    }
  }
}

}  // namespace
