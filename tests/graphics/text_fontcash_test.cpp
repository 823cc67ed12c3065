/*
 * Checks how TFontCash turns grey levels 0 to 64 into stored bitmaps and which of them it keeps.
 * SetFont chooses the path: sizes 20 and 23 are rendered at double height and averaged, size 24
 * directly. GetGlyph finds a code through CodeTable; a hit moves its slot to the front of the
 * recency list, a miss renders into a slot and, when all are taken, gives up the least recently
 * used one. The fake source records each render, so the number of calls tells hits from misses.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/fake_glyphs.h"
#include "graphics/fontcash.h"

namespace {

// A negative height asks for the character height itself, without the font's internal leading.
TFont FontOf(int size, const char* face = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e") {
  TFont f;
  f.Name = face;
  f.Height = -size;
  return f;
}

// Stored level of the glyph pixel at (row, column) of a bitmap with its metrics.
uint8_t At(const uint8_t* bits, const platform::GlyphMetrics& m, uint32_t r, uint32_t c) {
  // Rows are padded, so the step between them is the pitch and not the width: a bitmap 3 wide has
  // rows 4 bytes apart.
  return bits[r * platform::GlyphPitch(m.gmBlackBoxX) + c];
}

// Level 1 is dropped, and 2 to 64 map to 5 to 63 without ever falling. No grey level yields 1,
// which the bitmaps use for the ring around a glyph.
TEST(GlyphLevelMap, MapsGreyLevelsToStoredLevels) {
  FakeGlyphs glyphs;
  TFontCash cache(&glyphs);
  const uint8_t* map = cache.GlyphLevelMap;
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[1], 0);
  EXPECT_EQ(map[2], 5);
  EXPECT_EQ(map[16], 23);
  EXPECT_EQ(map[32], 38);
  EXPECT_EQ(map[48], 52);
  EXPECT_EQ(map[63], 63);
  EXPECT_EQ(map[64], 63);
  for (int i = 2; i <= 64; ++i) {
    EXPECT_GE(map[i], 5) << i;
    EXPECT_LE(map[i], 63) << i;
    EXPECT_GE(map[i], map[i - 1]) << i;
  }
}

class FontCashTest : public ::testing::Test {
 protected:
  // Declared before the cache, which holds a pointer to it, so it is built first and destroyed
  // last.
  FakeGlyphs glyphs;
  TFontCash cache{&glyphs};
};

TEST_F(FontCashTest, NormalPathBordersAndRingsEachPixel) {
  // A 3 x 3 glyph with one covered pixel in its middle.
  FakeGlyphs::Scripted g = FakeGlyphs::Block(3, 3, 0, 2, 20, 24);
  // Index 4 is row 1, column 1 of the 3x3 glyph; the border moves it to 2,2 in the stored bitmap.
  g.levels[4] = 64;
  glyphs.glyphs[0x82A0] = g;
  cache.SetFont(FontOf(24));
  EXPECT_EQ(cache.Scale, 0);
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  EXPECT_EQ(m.gmBlackBoxX, 5u);
  EXPECT_EQ(m.gmBlackBoxY, 5u);
  // The origin is that of the glyph without its border, so whoever draws the bitmap has to allow
  // for the extra pixel.
  EXPECT_EQ(m.gmptGlyphOrigin.x, 2);
  EXPECT_EQ(m.gmptGlyphOrigin.y, 20);
  EXPECT_EQ(m.gmCellIncX, 24);
  for (uint32_t r = 0; r < 5; ++r) {
    for (uint32_t c = 0; c < 5; ++c) {
      uint8_t want = 0;
      if (r == 2 && c == 2) want = 63;
      // The ring takes the four direct neighbours of a covered pixel, not the diagonal ones.
      if ((r == 2 && (c == 1 || c == 3)) || (c == 2 && (r == 1 || r == 3))) want = 1;
      EXPECT_EQ(At(bits, m, r, c), want) << r << "," << c;
    }
  }
}

TEST_F(FontCashTest, RingReachesTheBorderButNotTheCorners) {
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(2, 2, 32);
  cache.SetFont(FontOf(24));
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  ASSERT_EQ(m.gmBlackBoxX, 4u);
  const uint8_t expected[4][4] = {{0, 1, 1, 0}, {1, 38, 38, 1}, {1, 38, 38, 1}, {0, 1, 1, 0}};
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(At(bits, m, r, c), expected[r][c]) << r << "," << c;
}

TEST_F(FontCashTest, GreyLevelOneLeavesNoRing) {
  // Level 1 is stored as 0, and the ring follows the stored level, so the whole 3x3 bitmap stays
  // empty.
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(1, 1, 1);
  cache.SetFont(FontOf(24));
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(At(bits, m, r, c), 0) << r << "," << c;
}

TEST_F(FontCashTest, SmallFontsRenderAtDoubleHeightAndAverage) {
  // Cell 23: the double-size font (height -46) draws a 4 x 4 block of level 64 at x 4;
  // averaged it covers columns 3-4 of the cell, rows 1-2, seen from the bitmap's border.
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(4, 4, 64, 4, 41, 46);
  cache.SetFont(FontOf(23));
  ASSERT_EQ(cache.Scale, 2);
  ASSERT_EQ(cache.CellWidth, 23);
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  ASSERT_FALSE(glyphs.calls.empty());
  EXPECT_EQ(glyphs.calls.back().height, -46);
  // On this path the width is that of the cell, 23 + 2, whatever the glyph's own width. The
  // glyph's offset, 4 / 2 = 2, is part of the bitmap, which is why the origin's x is 0.
  EXPECT_EQ(m.gmBlackBoxX, 25u);  // W + 2
  EXPECT_EQ(m.gmBlackBoxY, 4u);   // 4 / 2 + 2
  EXPECT_EQ(m.gmptGlyphOrigin.x, 0);
  EXPECT_EQ(m.gmptGlyphOrigin.y, 20);  // 41 / 2
  // The advance is halved as well: 46 / 2 = 23.
  EXPECT_EQ(m.gmCellIncX, 23);
  for (uint32_t r = 0; r < 4; ++r) {
    for (uint32_t c = 0; c < 25; ++c) {
      uint8_t want = 0;
      bool glyph = (r == 1 || r == 2) && (c == 3 || c == 4);
      if (glyph) want = 63;
      // The ring lies only right of and below glyph pixels; the last row is all zeros.
      if ((r == 1 || r == 2) && c == 5) want = 1;
      EXPECT_EQ(At(bits, m, r, c), want) << r << "," << c;
    }
  }
}

TEST_F(FontCashTest, DoubleHeightRingGoesRightAndDownOnly) {
  // One averaged pixel of level 63 at cell column 2 of row 1 (staging columns 2-3, rows 2-3).
  FakeGlyphs::Scripted g = FakeGlyphs::Block(4, 6, 0, 0, 30);
  // These four pixels average to one at row 1, column 1, which the border moves to 2,2.
  for (int r : {2, 3})
    for (int c : {2, 3}) g.levels[r * 4 + c] = 64;
  glyphs.glyphs[0x82A0] = g;
  cache.SetFont(FontOf(20));
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  // Six rendered rows make three averaged ones, and the border adds two.
  ASSERT_EQ(m.gmBlackBoxY, 5u);
  EXPECT_EQ(At(bits, m, 2, 2), 63);
  EXPECT_EQ(At(bits, m, 2, 3), 1);  // right
  EXPECT_EQ(At(bits, m, 3, 2), 1);  // below
  EXPECT_EQ(At(bits, m, 2, 1), 0);  // left
  EXPECT_EQ(At(bits, m, 1, 2), 0);  // above
  EXPECT_EQ(At(bits, m, 3, 3), 0);  // diagonal
}

// The smallest size the tests find rendered directly. The width follows the glyph, 10 + 2, and its
// offset stays in the origin.
TEST_F(FontCashTest, Size24RendersNormally) {
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(10, 12, 64, 3, 18);
  cache.SetFont(FontOf(24));
  platform::GlyphMetrics m;
  cache.GetGlyph(0x82A0, m);
  EXPECT_EQ(glyphs.calls.back().height, -24);
  EXPECT_EQ(m.gmBlackBoxX, 12u);
  EXPECT_EQ(m.gmptGlyphOrigin.x, 3);
}

TEST_F(FontCashTest, LeastRecentlyUsedReplacement) {
  glyphs.fallback = FakeGlyphs::Block(4, 4, 64);
  cache.SetFont(FontOf(24));
  cache.SetCapacity(3);
  platform::GlyphMetrics m;
  // A hit leaves this count unchanged; a miss adds one.
  auto renders = [&] { return glyphs.calls.size(); };
  for (uint16_t c : {0x8260, 0x8261, 0x8262}) cache.GetGlyph(c, m);
  EXPECT_EQ(renders(), 3u);
  cache.GetGlyph(0x8260, m);  // a hit makes it the most recent
  EXPECT_EQ(renders(), 3u);
  cache.GetGlyph(0x8263, m);  // evicts 0x8261, the least recent
  EXPECT_EQ(renders(), 4u);
  // An evicted code must also leave the table, or a later lookup would find a slot that holds
  // another glyph.
  EXPECT_EQ(cache.CodeTable[TFontCash::CodeIndex(0x8261)], nullptr);
  for (uint16_t c : {0x8260, 0x8262, 0x8263}) EXPECT_NE(cache.CodeTable[TFontCash::CodeIndex(c)], nullptr) << c;
  // The order was 0x8263, 0x8260, 0x8262, so the last of these makes room.
  cache.GetGlyph(0x8261, m);  // a miss again, evicting 0x8262
  EXPECT_EQ(renders(), 5u);
  EXPECT_EQ(cache.CodeTable[TFontCash::CodeIndex(0x8262)], nullptr);
  // The recency list stays whole: most recent first.
  std::vector<uint16_t> order;
  for (GlyphSlot* s = cache.MostRecent; s; s = s->LessRecent) order.push_back(s->Code);
  EXPECT_EQ(order, (std::vector<uint16_t>{0x8261, 0x8263, 0x8260}));
  std::vector<uint16_t> back;
  // Walks the opposite links, which must give the same slots in reverse.
  for (GlyphSlot* s = cache.LeastRecent; s; s = s->MoreRecent) back.push_back(s->Code);
  EXPECT_EQ(back, (std::vector<uint16_t>{0x8260, 0x8263, 0x8261}));
}

TEST_F(FontCashTest, CapacityPlusOneEvictsTheFirst) {
  glyphs.fallback = FakeGlyphs::Block(4, 4, 64);
  cache.SetFont(FontOf(24));
  const int n = 100;
  platform::GlyphMetrics m;
  // 101 codes go into the 100 slots a cache has by default, so the last one pushes out the first.
  for (int i = 0; i <= n; ++i) cache.GetGlyph(static_cast<uint16_t>(0x889F + i), m);
  EXPECT_EQ(cache.CodeTable[TFontCash::CodeIndex(0x889F)], nullptr);
  for (int i = 1; i <= n; ++i) EXPECT_NE(cache.CodeTable[TFontCash::CodeIndex(static_cast<uint16_t>(0x889F + i))], nullptr);
}

TEST_F(FontCashTest, CapacityAndForget) {
  glyphs.fallback = FakeGlyphs::Block(4, 4, 64);
  cache.SetFont(FontOf(24));
  platform::GlyphMetrics m;
  cache.GetGlyph('A', m);
  // Zero and negative capacities are ignored, and the glyphs already cached survive.
  cache.SetCapacity(0);
  cache.SetCapacity(-5);
  EXPECT_EQ(cache.Capacity, 100);
  EXPECT_EQ(cache.Slots.size(), 100u);
  cache.GetGlyph('A', m);
  EXPECT_EQ(glyphs.calls.size(), 1u);  // still cached
  cache.Forget();
  cache.GetGlyph('A', m);
  EXPECT_EQ(glyphs.calls.size(), 2u);
  // A changed capacity empties the cache, so the same character is rendered a third time.
  cache.SetCapacity(1024);
  EXPECT_EQ(cache.Slots.size(), 1024u);
  cache.GetGlyph('A', m);
  EXPECT_EQ(glyphs.calls.size(), 3u);
}

TEST_F(FontCashTest, RefusedCodesGiveTheEmptyGlyph) {
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(6, 6, 64, 1, 18, 24);
  cache.SetFont(FontOf(24));
  // With two slots, the third code must reuse the one that held a 6x6 glyph, so old pixels would
  // show if the empty glyph did not clear its bytes.
  cache.SetCapacity(2);
  platform::GlyphMetrics m;
  cache.GetGlyph(0x82A0, m);
  cache.GetGlyph(0x82A2, m);  // refused: takes the other slot
  cache.GetGlyph(0x82A4, m);  // refused: reuses the slot of 0x82A0
  const uint8_t* bits = cache.GetGlyph(0x82A4, m);
  EXPECT_EQ(m.gmBlackBoxX, 2u);
  EXPECT_EQ(m.gmBlackBoxY, 2u);
  EXPECT_EQ(m.gmptGlyphOrigin.x, 0);
  EXPECT_EQ(m.gmptGlyphOrigin.y, 0);
  EXPECT_EQ(m.gmCellIncX, 0);
  // Two rows with a pitch of 4 bytes.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], 0) << i;
  // Codes outside the table never touch it.
  for (uint16_t code : {0, 0x0101, 0x4142, 0x813F}) {
    // The empty glyph is returned for these codes too.
    bits = cache.GetGlyph(code, m);
    EXPECT_EQ(m.gmBlackBoxX, 2u) << code;
    EXPECT_EQ(bits[0], 0) << code;
  }
  EXPECT_EQ(TFontCash::CodeIndex(256), 256);
  // Double-byte codes lose their top bit, 0x8140 - 0x8000 = 0x0140, while 256 stays as it is.
  EXPECT_EQ(TFontCash::CodeIndex(0x8140), 0x0140);
  EXPECT_EQ(TFontCash::CodeIndex(0xFFFF), 0x7FFF);
}

TEST_F(FontCashTest, OversizedGlyphsAreClippedToTheSlot) {
  // One size for each path: 20 is rendered at double height, 28 directly.
  for (int size : {20, 28}) {
    glyphs.glyphs[0x82A0] = FakeGlyphs::Block(90, 120, 64, -5, 40);
    cache.SetFont(FontOf(size));
    cache.SetCapacity(2);
    platform::GlyphMetrics m;
    const uint8_t* bits = cache.GetGlyph(0x82A0, m);
    EXPECT_LE(platform::GlyphPitch(m.gmBlackBoxX) * m.gmBlackBoxY, cache.SlotSize()) << size;
    EXPECT_LE(m.gmBlackBoxY, static_cast<uint32_t>(size + 2)) << size;
    // The border keeps only 0 and 1.
    uint32_t last = m.gmBlackBoxY - 1;
    for (uint32_t c = 0; c < m.gmBlackBoxX; ++c) {
      // Glyph levels start at 5, so a larger value than 1 here would mean that a clipped glyph ran
      // into its border.
      EXPECT_LE(At(bits, m, 0, c), 1) << size;
      EXPECT_LE(At(bits, m, last, c), 1) << size;
    }
    // The scratch-buffer path clips to the room it is given.
    std::vector<uint8_t> small(200, 0xEE);
    // The buffer has 200 bytes but 180 are offered; the last 20 keep their fill value if the
    // clipping holds.
    cache.RenderGlyph(0x82A0, m, small.data(), 180);
    EXPECT_LE(platform::GlyphPitch(m.gmBlackBoxX) * m.gmBlackBoxY, 180u) << size;
    for (size_t i = 180; i < small.size(); ++i) ASSERT_EQ(small[i], 0xEE) << size;
  }
}

TEST_F(FontCashTest, NoFontRendersEmpty) {
  glyphs.refusedFace = "none";
  // The fallback would supply any code, so the empty result comes from the refused font and not
  // from a missing glyph.
  glyphs.fallback = FakeGlyphs::Block(4, 4, 64);
  cache.SetFont(FontOf(24, "none"));
  EXPECT_EQ(cache.CellHeight, 0);
  platform::GlyphMetrics m;
  const uint8_t* bits = cache.GetGlyph(0x82A0, m);
  EXPECT_EQ(bits[0], 0);
  EXPECT_LE(platform::GlyphPitch(m.gmBlackBoxX) * m.gmBlackBoxY, cache.SlotSize());
}

}  // namespace
