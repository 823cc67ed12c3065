/*
 * Checks how Windows-style font requests, with Shift-JIS face names and character codes, are
 * answered from the IPA fonts. Face names are mapped first, then sizes are checked through Metrics
 * and bitmaps through Glyph, for which each test creates its own glyph source. Requests that
 * cannot be met have to return false.
 */
#include "platform/glyphs.h"

#include <gtest/gtest.h>

namespace {

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";                  // ＭＳ 明朝

TEST(FontGlyphs, FacesMapToTheIpaFonts) {
  EXPECT_EQ(platform::FontFamilyOf(kGothic), "IPAGothic");
  EXPECT_EQ(platform::FontFamilyOf(kMincho), "IPAMincho");
  // A name outside the mapping is not refused but comes back converted from Shift-JIS to UTF-8.
  EXPECT_EQ(platform::FontFamilyOf("\x82\x6c\x82\x72"), "ＭＳ");
}

TEST(FontGlyphs, MetricsAreThePixelSize) {
  auto glyphs = platform::CreateFontGlyphs();
  struct {
    int32_t height, size, descent;
  } cases[] = {{-18, 18, 3}, {-20, 20, 3}, {-22, 22, 3}, {-24, 24, 3}, {-28, 28, 4}, {28, 28, 4}};
  // The sign of the height makes no difference here: -28 and 28 both give 28 pixels, split into an
  // ascent of 24 and a descent of 4.
  for (const auto& c : cases) {
    platform::TextMetrics tm;
    ASSERT_TRUE(glyphs->Metrics(kGothic, c.height, tm)) << c.height;
    EXPECT_EQ(tm.tmHeight, c.size);
    EXPECT_EQ(tm.tmMaxCharWidth, c.size);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, c.size);
  }
  platform::TextMetrics tm;
  EXPECT_FALSE(glyphs->Metrics(kGothic, 0, tm));
  EXPECT_EQ(tm.tmHeight, 0);
}

TEST(FontGlyphs, RendersGreyAndMonochrome) {
  auto glyphs = platform::CreateFontGlyphs();
  for (const std::string& face : {kGothic, kMincho}) {
    platform::GlyphMetrics m;
    std::vector<uint8_t> bits;
    ASSERT_TRUE(glyphs->Glyph(face, -28, 0x8abf, platform::GlyphFormat::Gray, m, bits));  // 漢
    EXPECT_GT(m.gmBlackBoxX, 14u);
    EXPECT_LE(m.gmBlackBoxX, 28u);
    EXPECT_LE(m.gmBlackBoxY, 28u);
    EXPECT_EQ(m.gmCellIncX, 28);
    ASSERT_EQ(bits.size(), platform::GlyphPitch(m.gmBlackBoxX) * m.gmBlackBoxY);
    int full = 0, partial = 0;
    for (uint8_t b : bits) {
      // Grey coverage runs from 0 to 64, not to 255, so 64 is a fully covered pixel.
      ASSERT_LE(b, 64);
      full += b == 64;
      partial += b > 0 && b < 64;
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);

    ASSERT_TRUE(glyphs->Glyph(face, -28, 0x8abf, platform::GlyphFormat::Mono, m, bits));
    int set = 0;
    for (uint8_t b : bits) {
      // Mono output holds one pixel per byte, 0 or 1, not packed bits, so the sum is the number of
      // set pixels.
      ASSERT_LE(b, 1);
      set += b;
    }
    EXPECT_GT(set, 20);

    // A half-width letter advances half a cell.
    ASSERT_TRUE(glyphs->Glyph(face, -28, 'A', platform::GlyphFormat::Gray, m, bits));
    EXPECT_EQ(m.gmCellIncX, 14);
  }
}

TEST(FontGlyphs, BlankAndRefusedCharacters) {
  auto glyphs = platform::CreateFontGlyphs();
  platform::GlyphMetrics m;
  // Filled beforehand, so an empty result proves that the call cleared it.
  std::vector<uint8_t> bits(5, 9);
  ASSERT_TRUE(glyphs->Glyph(kGothic, -24, 0x8140, platform::GlyphFormat::Gray, m, bits));  // full-width space
  EXPECT_EQ(m.gmBlackBoxX, 1u);
  EXPECT_EQ(m.gmBlackBoxY, 1u);
  EXPECT_TRUE(bits.empty());
  EXPECT_EQ(m.gmCellIncX, 24);

  // A marker value: a refused character must leave the caller's metrics untouched.
  m.gmBlackBoxX = 77;
  // Among these, 0x82 is a lead byte with no second byte, and 0x4142 starts with a byte that
  // cannot lead a pair.
  for (uint16_t code : {0x8540, 0x82, 0x4142, 0x0000}) {
    EXPECT_FALSE(glyphs->Glyph(kGothic, -24, code, platform::GlyphFormat::Gray, m, bits)) << code;
    EXPECT_EQ(m.gmBlackBoxX, 77u);
  }
  // The code 0x82a0 is an ordinary hiragana, so the zero height alone causes the refusal.
  EXPECT_FALSE(glyphs->Glyph(kGothic, 0, 0x82a0, platform::GlyphFormat::Gray, m, bits));
}

}  // namespace
