/*
 * Checks a bitmap unit held in memory, without any file. Allocate fixes the size and the zeroed,
 * bottom-up pixel rows, ScanLine maps a row counted from the top onto them, and the copy tests
 * compare units marked through ScanLine, so they rely on that mapping.
 */
#include "resources/dibunit.h"

#include <gtest/gtest.h>

TEST(TDIBUnit, AllocateRoundsStrideAndZeroes) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and become 12, 4 take exactly
  // 12, and 1 takes 3 and becomes 4.
  for (auto [w, stride] : {std::pair{3, 12}, std::pair{4, 12}, std::pair{1, 4}}) {
    TDIBUnit u;
    u.Allocate(w, 2, 24);
    EXPECT_EQ(u.Stride, stride);
    EXPECT_EQ(u.BitCount(), 24);
    for (int i = 0; i < stride * 2; ++i) EXPECT_EQ(u.Pixels[i], 0);
    EXPECT_GE(u.PixelCapacity(), size_t(stride * 3)) << "a movable block keeps one spare row";
  }
}

TEST(TDIBUnit, SecondAllocateAndLateDIBRequestChangeNothing) {
  TDIBUnit u;
  u.Allocate(4, 2, 24);
  u.SetUseDIBSection(true);
  u.Allocate(10, 10, 24);
  EXPECT_EQ(u.Width, 4);
  EXPECT_EQ(u.DIBSectionRequest, 0);
}

TEST(TDIBUnit, ScanLineClampsRows) {
  TDIBUnit u;
  u.Allocate(2, 3, 24);
  EXPECT_EQ(u.ScanLine(-5), u.ScanLine(0));
  EXPECT_EQ(u.ScanLine(0), u.Pixels + 2 * u.Stride);
  EXPECT_EQ(u.ScanLine(13), u.Pixels);
  TDIBUnit empty;
  EXPECT_EQ(empty.ScanLine(0), nullptr);
}

// Marks each row with its number (from the top) and each column with its number.
static void MarkRowsAndColumns(TDIBUnit& u) {
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) {
      u.ScanLine(y)[x * 3] = uint8_t(y);
      u.ScanLine(y)[x * 3 + 1] = uint8_t(x);
    }
}

TEST(TDIBUnit, ScaledCopyStepsRowsBeforeColumnsAfter) {
  TDIBUnit src;
  src.Allocate(4, 4, 24);
  MarkRowsAndColumns(src);
  struct Case {
    int w, h;
    std::vector<int> rows, cols;
  };
  // Rows add the step before reading and columns after. From 4 to 2 the step is 2, so rows read 2
  // and then 4, held to the last row 3, while columns read 0 and 2. From 4 to 1 the only row is 4,
  // again held to 3.
  for (const Case& c : {Case{2, 2, {2, 3}, {0, 2}}, Case{8, 8, {0, 1, 1, 2, 2, 3, 3, 3}, {0, 0, 1, 1, 2, 2, 3, 3}},
                        Case{3, 1, {3}, {0, 1, 2}}}) {
    auto d = src.ScaledCopy(c.w, c.h);
    ASSERT_EQ(d->Width, c.w);
    for (int j = 0; j < c.h; ++j)
      for (int k = 0; k < c.w; ++k) {
        EXPECT_EQ(d->ScanLine(j)[k * 3], c.rows[j]) << c.w << "x" << c.h << " row " << j;
        EXPECT_EQ(d->ScanLine(j)[k * 3 + 1], c.cols[k]) << c.w << "x" << c.h << " col " << k;
      }
  }
}

TEST(TDIBUnit, CloneCopiesPixelsAndPositionNotNames) {
  TDIBUnit u;
  u.Allocate(3, 2, 24);
  MarkRowsAndColumns(u);
  u.Name = "Bg";
  u.X = 7;
  u.IncludeDirtyRect(1, 1, 1, 1);
  auto c = u.Clone();
  EXPECT_EQ(c->X, 7);
  EXPECT_TRUE(c->Name.empty());
  EXPECT_TRUE(c->DirtyRect.IsEmpty());
  EXPECT_EQ(0, memcmp(c->Pixels, u.Pixels, size_t(u.Stride * u.Height)));
}

TEST(TDIBUnit, DirtyRectGrowsInclusively) {
  TDIBUnit u;
  u.IncludeDirtyRect(10, 20, 5, 5);
  EXPECT_EQ(u.DirtyRect.minX, 10);
  EXPECT_EQ(u.DirtyRect.minY, 20);
  // The maximum is the last pixel covered, so 10 + 5 - 1 gives 14.
  EXPECT_EQ(u.DirtyRect.maxX, 14);
  EXPECT_EQ(u.DirtyRect.maxY, 24);
  u.IncludeDirtyBounds({5, 30, 6, 40});
  EXPECT_EQ(u.DirtyRect.minX, 5);
  EXPECT_EQ(u.DirtyRect.maxY, 40);
  u.ResetDirtyRect();
  EXPECT_TRUE(u.DirtyRect.IsEmpty());
}
