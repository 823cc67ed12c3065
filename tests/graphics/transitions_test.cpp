/*
 * Tests the compositor's mask wipes, soft mask blends, mosaic and row shift on tiny pictures whose
 * pixel values encode their own position. The mask tests share a fixture and read the result from
 * the box's screen unit, while the mosaic and shift tests write into units of their own. Because a
 * value names the column it came from, the expected results can be written as plain lists of
 * columns. Destinations start out black, so a refused call shows as untouched pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dibbox.h"
#include "units.h"

namespace {

// A 256 x 2 screen whose mask value at column c is c; src is white, bg is grey.
class Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    box.CreateScreen(256, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 256; ++x) {
        SetPx(src.get(), x, y, 255, 255, 255);
        SetPx(bg.get(), x, y, 100, 100, 100);
        Px(mask.get(), x, y)[0] = uint8_t(x);
      }
  }
  // Columns that show src ('s'), bg ('b') or something in between ('m').
  std::string Shown() {
    std::string s;
    for (int x = 0; x < 256; ++x) {
      // One channel of one row is enough, as src and bg are uniform. A black, never written screen
      // reads as 'm', which the refusal test relies on.
      const uint8_t v = Px(box.ScreenUnit.get(), x, 1)[0];
      s += v == 255 ? 's' : v == 100 ? 'b' : 'm';
    }
    return s;
  }
  TDIBBox box;
  std::unique_ptr<TDIBUnit> src = MakeUnit(256, 2, 3), bg = MakeUnit(256, 2, 3), mask = MakeUnit(256, 2, 1);
};

std::string SrcThenBg(int s, int b) { return std::string(size_t(s), 's') + std::string(size_t(b), 'b'); }
std::string BgThenSrc(int b, int s) { return std::string(size_t(b), 'b') + std::string(size_t(s), 's'); }

TEST_F(Rules, WipeThresholds) {
  // The wipe shows src where mask < threshold, the reverse shows bg where mask <= threshold. At
  // 128 the wipe gives src to columns 0 to 127, and the reverse gives bg to columns 0 to 128, so
  // column 128 is bg in both.
  struct Case {
    int threshold;
    std::string wipe, reverse;
  } cases[] = {
      {0, SrcThenBg(0, 256), BgThenSrc(1, 255)},
      {128, SrcThenBg(128, 128), BgThenSrc(129, 127)},
      {255, SrcThenBg(255, 1), SrcThenBg(0, 256)},
      {256, SrcThenBg(256, 0), SrcThenBg(0, 256)},
      {-1, SrcThenBg(256, 0), SrcThenBg(0, 256)},  // seen unsigned, -1 exceeds every mask value
  };
  for (const auto& c : cases) {
    box.RuleWipe(nullptr, src.get(), bg.get(), mask.get(), c.threshold);
    EXPECT_EQ(Shown(), c.wipe) << c.threshold;
    box.RuleWipeReverse(nullptr, src.get(), bg.get(), mask.get(), c.threshold);
    EXPECT_EQ(Shown(), c.reverse) << c.threshold;
  }
  tagDIRTYRECT d = box.ScreenUnit->DirtyRect;
  // The dirty rectangle's bounds are inclusive: 256 columns end at 255.
  EXPECT_EQ(d.minX, 0);
  EXPECT_EQ(d.maxX, 255);
  EXPECT_EQ(d.maxY, 1);
}

TEST_F(Rules, SoftRuleLevels) {
  const auto& T = box.BlendTable;
  for (int level : {0, -300, -255, 255, 40, -40}) {
    box.RuleBlend(nullptr, src.get(), bg.get(), mask.get(), level);
    for (int x = 0; x < 256; ++x) {
      // The level shifts the mask before clamping: with 40, column 230 becomes 270 and then 255,
      // pure src; with -40, column 30 becomes 0, pure bg.
      const int a = std::clamp(x + level, 0, 255);
      ASSERT_EQ(Px(box.ScreenUnit.get(), x, 0)[0], T[a][255] + T[255 - a][100]) << level << " " << x;
    }
    // Copied because the swapped call overwrites the same screen; both must agree in every byte of
    // the two rows.
    std::vector<uint8_t> first(box.ScreenUnit->Pixels, box.ScreenUnit->Pixels + box.ScreenUnit->Stride * 2);
    box.RuleBlendSwapped(nullptr, src.get(), bg.get(), mask.get(), level);
    EXPECT_EQ(first, std::vector<uint8_t>(box.ScreenUnit->Pixels, box.ScreenUnit->Pixels + box.ScreenUnit->Stride * 2));
  }
  box.RuleBlend(nullptr, src.get(), bg.get(), mask.get(), 0);
  EXPECT_EQ(Shown().front(), 'b');
  EXPECT_EQ(Shown().back(), 's');
  box.RuleBlend(nullptr, src.get(), bg.get(), mask.get(), -300);
  EXPECT_EQ(Shown(), SrcThenBg(0, 256));
}

TEST_F(Rules, RefusesMasksThatDoNotCover) {
  auto narrow = MakeUnit(255, 2, 1);
  auto deepMask = MakeUnit(256, 2, 3);
  auto smallBg = MakeUnit(256, 1, 3);
  // Threshold 256 and level 255 would turn the whole screen to src, so a call that was wrongly
  // accepted could not go unnoticed.
  box.RuleWipe(nullptr, src.get(), bg.get(), narrow.get(), 256);
  box.RuleWipe(nullptr, src.get(), bg.get(), deepMask.get(), 256);
  box.RuleBlend(nullptr, src.get(), smallBg.get(), mask.get(), 255);
  box.RuleWipe(nullptr, src.get(), bg.get(), nullptr, 256);
  EXPECT_EQ(Shown(), std::string(256, 'm'));  // still black
  EXPECT_TRUE(box.ScreenUnit->DirtyRect.IsEmpty());
}

// Start columns of the mosaic blocks along the top row of an w x 1 picture.
std::vector<int> BlockStarts(int w, int size) {
  TDIBBox box;
  auto src = MakeUnit(w, 1, 3), dst = MakeUnit(w, 1, 3);
  // The column is split over two bytes because widths go beyond 256: column 793 is stored as 25
  // and 3. The third byte is 1 to mark pixels that were written.
  for (int x = 0; x < w; ++x) SetPx(src.get(), x, 0, uint8_t(x), uint8_t(x >> 8), 1);
  box.Mosaic(dst.get(), src.get(), size);
  std::vector<int> starts;
  for (int x = 0; x < w; ++x) {
    const uint8_t* p = Px(dst.get(), x, 0);
    if (p[2] == 0) return {};  // left unchanged
    // A block repeats its left column, so a pixel that still holds its own column number starts a
    // block.
    if (x == 0 || p[0] + 256 * p[1] == x) starts.push_back(x);
  }
  return starts;
}

TEST(Mosaic, BlockEdges) {
  EXPECT_EQ(BlockStarts(10, 1), std::vector<int>{});
  EXPECT_EQ(BlockStarts(10, 0), std::vector<int>{});
  EXPECT_EQ(BlockStarts(8, 2), (std::vector<int>{0, 2, 4, 6}));
  EXPECT_EQ(BlockStarts(10, 3), (std::vector<int>{0, 2, 5, 8}));
  // The grid does not begin at the left edge: the first and last blocks are cut, here to widths 5,
  // 8, 8, 8 and 1. With 800 columns the first is 9 wide and the last, from 793, 7.
  EXPECT_EQ(BlockStarts(30, 8), (std::vector<int>{0, 5, 13, 21, 29}));
  auto wide = BlockStarts(800, 16);
  ASSERT_GE(wide.size(), 3u);
  EXPECT_EQ(wide[1], 9);
  EXPECT_EQ(wide[2], 25);
  EXPECT_EQ(wide.back(), 793);
}

TEST(Mosaic, RowsAndFourthBytes) {
  TDIBBox box;
  auto src = MakeUnit(10, 10, 4), dst = MakeUnit(10, 10, 4);
  Pattern(src.get(), 3);
  // Rows get different fourth bytes, so copying them from src or from another row would show.
  for (int y = 0; y < 10; ++y) Px(dst.get(), 0, y)[3] = uint8_t(y + 1);
  box.Mosaic(dst.get(), src.get(), 4);  // blocks start at 0, 3, 7
  EXPECT_TRUE(SamePx(dst.get(), 2, 2, src.get(), 0, 0));
  EXPECT_TRUE(SamePx(dst.get(), 3, 3, src.get(), 3, 3));
  EXPECT_TRUE(SamePx(dst.get(), 9, 9, src.get(), 7, 7));
  for (int y = 0; y < 10; ++y) EXPECT_EQ(Px(dst.get(), 0, y)[3], y + 1);
  // Units that differ in size or are the same are refused.
  auto other = MakeUnit(10, 9, 4);
  box.Mosaic(other.get(), src.get(), 4);
  EXPECT_EQ(Px(other.get(), 0, 0)[0], 0);
}

TEST(ShiftRow, Offsets) {
  TDIBBox box;
  const int w = 7;
  auto src = MakeUnit(w, 3, 3), dst = MakeUnit(w, 3, 3);
  for (int x = 0; x < w; ++x) SetPx(src.get(), x, 1, uint8_t(x + 1), 0, 0);
  auto row = [&] {
    std::vector<int> v;
    // Source values are column + 1, so a pixel that was not written would come out as -1.
    for (int x = 0; x < w; ++x) v.push_back(Px(dst.get(), x, 1)[0] - 1);
    return v;
  };
  box.ShiftRow(dst.get(), src.get(), 1, 0);
  EXPECT_EQ(row(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  box.ShiftRow(dst.get(), src.get(), 1, 1);
  EXPECT_EQ(row(), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
  box.ShiftRow(dst.get(), src.get(), 1, -1);
  EXPECT_EQ(row(), (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));
  // Column x takes source column x + offset, wrapped to the width: 10 acts as 3, and -16 acts as 5
  // because -16 + 21 = 5.
  box.ShiftRow(dst.get(), src.get(), 1, w + 3);
  EXPECT_EQ(row(), (std::vector<int>{3, 4, 5, 6, 0, 1, 2}));
  box.ShiftRow(dst.get(), src.get(), 1, -2 * w - 2);
  EXPECT_EQ(row(), (std::vector<int>{5, 6, 0, 1, 2, 3, 4}));
  // Rows outside the picture write nothing; the other rows are never touched.
  auto clean = MakeUnit(w, 3, 3);
  box.ShiftRow(clean.get(), src.get(), -1, 1);
  box.ShiftRow(clean.get(), src.get(), 3, 1);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Px(clean.get(), 0, y)[0], 0);
  EXPECT_EQ(Px(dst.get(), 0, 0)[0], 0);
  // 32-bit rows keep their own fourth bytes.
  auto src4 = MakeUnit(3, 1, 4), dst4 = MakeUnit(3, 1, 4);
  SetPx(src4.get(), 1, 0, 9, 9, 9, 50);
  SetPx(dst4.get(), 0, 0, 0, 0, 0, 60);
  box.ShiftRow(dst4.get(), src4.get(), 0, 1);
  EXPECT_EQ(Px(dst4.get(), 0, 0)[0], 9);
  EXPECT_EQ(Px(dst4.get(), 0, 0)[3], 60);
}

}  // namespace
