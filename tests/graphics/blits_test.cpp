/*
 * Checks the drawing operations of TDIBBox on small units whose pixels are known: clipping,
 * conversion between 24 and 32 bits, blending, erasing, capturing, filling and lines. Every test
 * starts from a fresh 800x600 screen, and a nullptr unit argument stands for that screen. A test
 * draws, then reads back pixels, clip rectangles or the screen's dirty rectangle. The dirty
 * rectangle grows from one drawing to the next, so tests reset it before they look at a further
 * operation. Blends of single pixels are mostly compared with sums from box.BlendTable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/dibbox.h"
#include "units.h"

namespace {

class Blits : public ::testing::Test {
 protected:
  // The raw pointer is borrowed from box, so it must be taken after CreateScreen and holds only
  // while box keeps that screen unit.
  void SetUp() override {
    box.CreateScreen(800, 600);
    screen = box.ScreenUnit.get();
  }
  // Returns a copy, so a rectangle read earlier does not change with later drawing.
  tagDIRTYRECT Dirty() const { return screen->DirtyRect; }
  TDIBBox box;
  TDIBUnit* screen = nullptr;
};

void ExpectRect(const tagRECT& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

// Dirty bounds are inclusive, unlike the right and bottom of a tagRECT: a destination of 0, 0, 70,
// 60 goes with a dirty maximum of 69, 59.
void ExpectDirty(const tagDIRTYRECT& d, int l, int t, int r, int b) {
  EXPECT_EQ(d.minX, l);
  EXPECT_EQ(d.minY, t);
  EXPECT_EQ(d.maxX, r);
  EXPECT_EQ(d.maxY, b);
}

// A corner left of or above the screen skips the picture's first columns and rows. At -30, -40 a
// 100x100 picture loses 30 columns and 40 rows, which leaves 70x60 pixels starting at screen 0, 0.
TEST_F(Blits, DrawUnitClipsAgainstTheScreen) {
  auto pic = MakeUnit(100, 100, 3);
  Pattern(pic.get(), 5);
  box.DrawUnit(nullptr, pic.get(), -30, -40);
  ExpectRect(pic->Clip.source, 30, 40, 100, 100);
  ExpectRect(screen->Clip.dest, 0, 0, 70, 60);
  ExpectDirty(Dirty(), 0, 0, 69, 59);
  EXPECT_TRUE(SamePx(screen, 0, 0, pic.get(), 30, 40));
  EXPECT_TRUE(SamePx(screen, 69, 59, pic.get(), 99, 99));
  // Screen column 70 would need picture column 100, which does not exist, so the last column must
  // not be repeated there.
  EXPECT_FALSE(SamePx(screen, 70, 0, pic.get(), 99, 40));

  // Without the reset the next bounds would be joined with those of the first drawing.
  screen->ResetDirtyRect();
  box.DrawUnit(nullptr, pic.get(), 750, 580);
  ExpectRect(screen->Clip.dest, 750, 580, 800, 600);
  ExpectDirty(Dirty(), 750, 580, 799, 599);

  // These are the nearest positions with nothing visible: 800 is the first column past the right
  // edge, and at -100 the picture's last column lies at -1.
  for (int x : {800, -100}) {
    screen->ResetDirtyRect();
    box.DrawUnit(nullptr, pic.get(), x, 0);
    EXPECT_TRUE(Dirty().IsEmpty()) << x;
  }
}

// Only the right and bottom of ScreenClip count. The rectangle's top is 500, yet a picture at row
// 400 is still drawn, down to row 479 and up to column 639.
TEST_F(Blits, ScreenClipLimitsTheRightAndBottom) {
  auto pic = MakeUnit(100, 100, 3);
  box.ScreenClip.On = true;
  box.ScreenClip.Rect = {500, 500, 640, 480};
  box.DrawUnit(nullptr, pic.get(), 600, 400);
  ExpectDirty(Dirty(), 600, 400, 639, 479);
  screen->ResetDirtyRect();
  // Column 640 equals the clip's exclusive right edge, so no column is left to draw.
  box.DrawUnit(nullptr, pic.get(), 640, 0);
  EXPECT_TRUE(Dirty().IsEmpty());
}

TEST_F(Blits, AlphaDrawingAndDepthConversion) {
  auto pic = MakeUnit(4, 1, 4);
  SetPx(pic.get(), 0, 0, 10, 20, 30, 0);      // transparent
  SetPx(pic.get(), 1, 0, 10, 20, 30, 255);    // opaque
  SetPx(pic.get(), 2, 0, 200, 100, 0, 128);   // half
  SetPx(pic.get(), 3, 0, 255, 255, 255, 1);
  auto dst = MakeUnit(4, 1, 3);
  for (int x = 0; x < 4; ++x) SetPx(dst.get(), x, 0, 100, 100, 100);
  box.DrawUnit(dst.get(), pic.get(), 0, 0);
  const auto& T = box.BlendTable;
  const uint8_t* p = Px(dst.get(), 0, 0);
  // Each byte is T[a][source] + T[255 - a][destination]. For the half pixel over 100 that gives
  // 100 + 50 = 150, 50 + 50 = 100 and 0 + 50 = 50; alpha 1 with white gives 1 + 100 = 101. Alpha 0
  // leaves the destination and alpha 255 replaces it.
  const uint8_t expect[12] = {100, 100, 100, 10, 20, 30,
                              uint8_t(T[128][200] + T[127][100]), uint8_t(T[128][100] + T[127][100]),
                              uint8_t(T[128][0] + T[127][100]),
                              uint8_t(T[1][255] + T[254][100]), uint8_t(T[1][255] + T[254][100]),
                              uint8_t(T[1][255] + T[254][100])};
  EXPECT_EQ(std::basic_string<uint8_t>(p, 12), std::basic_string<uint8_t>(expect, 12));

  // 24 bits into 32 keeps the destination's alpha; 32 bits drawn at half ignore the source's.
  auto solid = MakeUnit(2, 1, 3);
  SetPx(solid.get(), 0, 0, 1, 2, 3);
  auto deep = MakeUnit(2, 1, 4);
  SetPx(deep.get(), 0, 0, 9, 9, 9, 77);
  box.DrawUnit(deep.get(), solid.get(), 0, 0);
  EXPECT_EQ(Px(deep.get(), 0, 0)[0], 1);
  EXPECT_EQ(Px(deep.get(), 0, 0)[3], 77);
  // The source alpha is 0, yet the pixel is written: each color byte is halved and rounded down,
  // 200 to 100, 101 to 50 and 7 to 3, and the destination adds nothing.
  SetPx(pic.get(), 0, 0, 200, 101, 7, 0);
  box.DrawUnitHalf(dst.get(), pic.get(), 0, 0);
  EXPECT_EQ(Px(dst.get(), 0, 0)[0], 100);
  EXPECT_EQ(Px(dst.get(), 0, 0)[1], 50);
  EXPECT_EQ(Px(dst.get(), 0, 0)[2], 3);
}

// Blend has two arithmetics, chosen by UseMMX, which may differ by one. For alpha 128, source 200
// and background 100 the table gives 100 + 50 = 150, while the other result equals dividing each
// product by 256 and rounding down, 100 + 49 = 149. Full alpha therefore yields 254 from 255
// there, so neither path may be swapped for the other without changing pixels.
TEST_F(Blits, BlendRowsDifferAsDocumented) {
  struct Case {
    int alpha, src, bg, table, mmx;
  } cases[] = {
      {255, 255, 0, 255, 254}, {255, 255, 255, 255, 254}, {0, 7, 255, 255, 254},
      {0, 7, 100, 100, 99},    {128, 255, 0, 128, 127},   {128, 200, 100, 150, 149},
  };
  auto src = MakeUnit(1, 1, 3), bg = MakeUnit(1, 1, 3), dst = MakeUnit(1, 1, 3);
  for (const auto& c : cases) {
    for (bool mmx : {false, true}) {
      box.UseMMX = mmx;
      SetPx(src.get(), 0, 0, uint8_t(c.src), uint8_t(c.src), uint8_t(c.src));
      SetPx(bg.get(), 0, 0, uint8_t(c.bg), uint8_t(c.bg), uint8_t(c.bg));
      // Mode 0 writes the pixel without a checkerboard, so only the arithmetic differs between the
      // two runs.
      box.Blend(dst.get(), src.get(), bg.get(), 0, 0, c.alpha, 0);
      EXPECT_EQ(Px(dst.get(), 0, 0)[1], mmx ? c.mmx : c.table) << c.alpha << " " << c.src << " " << c.bg;
    }
  }
}

TEST_F(Blits, BlendCheckerboardRows) {
  // Which pixels of a w x 2 area each mode writes, row by row ('x' written).
  struct Case {
    int width, mode;
    // Pixels are taken in pairs, and a last odd column is left out: width 5 in mode 2 writes
    // columns 0 and 2 of the top row but not 4, and width 1 writes nothing. Mode 3 writes both
    // pixels of a pair.
    const char* rows[2];
  } cases[] = {
      {4, 1, {"x.x.", ".x.x"}},
      {4, 3, {"xxxx", "xxxx"}},
      {5, 2, {"x.x..", ".x.x."}},
      {1, 1, {".", "."}},
  };
  for (const auto& c : cases) {
    auto src = MakeUnit(c.width, 2, 3), dst = MakeUnit(c.width, 2, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.width; ++x) SetPx(src.get(), x, y, 200, 200, 200);
    // The destination is its own background and starts at zero, and alpha 255 keeps the source
    // near 200, so a nonzero byte marks a written pixel.
    box.Blend(dst.get(), src.get(), dst.get(), 0, 0, 255, c.mode);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(Px(dst.get(), x, y)[0] != 0, c.rows[y][x] == 'x') << c.width << " mode " << c.mode << " " << x << "," << y;
  }
  // The checkerboard follows the source row: a source clipped at the top by one row starts odd.
  auto src = MakeUnit(4, 3, 3), dst = MakeUnit(4, 2, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) SetPx(src.get(), x, y, 200, 200, 200);
  // With y at -1, destination row 0 takes source row 1. That row is odd, so column 0 is skipped
  // and column 1 is written.
  box.Blend(dst.get(), src.get(), dst.get(), 0, -1, 255, 1);
  EXPECT_EQ(Px(dst.get(), 0, 0)[0], 0);
  EXPECT_NE(Px(dst.get(), 1, 0)[0], 0);
}

// Pins down which operations mark the screen as changed. Reading can mark it too: GetRect from the
// screen and AlphaComposite with the screen as background both grow the rectangle. Fill, Invert
// and BlendOverLastCell do not, so a caller that wants their result shown must see to it
// separately. HorzLine marks the screen when it is passed as nullptr, but not when the same unit
// is passed by its pointer.
TEST_F(Blits, DirtyRectGrowthOfEachOperation) {
  auto pic24 = MakeUnit(10, 10, 3);
  auto pic32 = MakeUnit(10, 10, 4);
  auto work = MakeUnit(800, 600, 3);
  auto grab = MakeUnit(20, 10, 3);
  struct Case {
    const char* name;
    std::function<void()> op;
    // When this is false the rectangle must stay empty and expect is not looked at.
    bool grows;
    tagDIRTYRECT expect;
  };
  // The RoundRect case captures this by reference, so it must live until the loop has run. With a
  // pen of width 2 the marked area reaches two pixels outward, from 8 to 51 across and 8 to 41
  // down.
  tagRECT ring{10, 10, 50, 40};
  const Case cases[] = {
      {"DrawUnit", [&] { box.DrawUnit(nullptr, pic24.get(), 5, 6); }, true, {5, 6, 14, 15}},
      {"DrawUnit off screen", [&] { box.DrawUnit(nullptr, pic24.get(), 5, 600); }, false, {}},
      {"DrawUnit to work", [&] { box.DrawUnit(work.get(), pic24.get(), 5, 6); }, false, {}},
      {"DrawUnitHalf", [&] { box.DrawUnitHalf(nullptr, pic32.get(), 795, 0); }, true, {795, 0, 799, 9}},
      {"DrawRectHalf", [&] { box.DrawRectHalf(nullptr, work.get(), {-5, 3, 9, 4}); }, true, {0, 3, 9, 4}},
      {"CopyRect", [&] { box.CopyRect(nullptr, 790, 595, work.get(), {0, 0, 50, 50}); }, true, {790, 595, 799, 599}},
      {"CopyUnit", [&] { box.CopyUnit(work.get(), nullptr); }, false, {}},
      {"GetRect", [&] { box.GetRect(grab.get(), nullptr, {100, 200, 0, 0}); }, true, {100, 200, 119, 209}},
      {"EraseUnit", [&] { box.EraseUnit(nullptr, work.get(), pic32.get(), 1, 2); }, true, {1, 2, 10, 11}},
      {"AlphaComposite to screen", [&] { box.AlphaComposite(nullptr, work.get(), pic32.get(), 3, 3); }, true, {3, 3, 12, 12}},
      {"AlphaComposite from screen", [&] { box.AlphaComposite(work.get(), nullptr, pic32.get(), 3, 3); }, true, {3, 3, 12, 12}},
      {"BlendOverLastCell", [&] { box.BlendOverLastCell(pic32.get(), 0, 0); }, false, {}},
      {"Blend", [&] { box.Blend(nullptr, pic24.get(), work.get(), 20, 30, 100, 0); }, true, {20, 30, 29, 39}},
      {"Fill", [&] { box.Fill(nullptr, 1, 2, 3); }, false, {}},
      {"Invert", [&] { box.Invert(nullptr); }, false, {}},
      {"HorzLine null", [&] { box.HorzLine(nullptr, 4, 7, 30, 0xFFFF00); }, true, {4, 7, 33, 7}},
      {"HorzLine explicit", [&] { box.HorzLine(screen, 4, 7, 30, 0xFFFF00); }, false, {}},
      {"RoundRect", [&] { box.SetPen(0, 2, 0xFFFF00); box.SetHollowBrush(); box.RoundRect(&ring, 8, 8); }, true, {8, 8, 51, 41}},
  };
  // Gives BlendOverLastCell a cell that the picture covers, so its empty dirty rectangle is not
  // merely the result of an empty cell.
  box.LastCellRect = {0, 0, 5, 5};
  for (const auto& c : cases) {
    screen->ResetDirtyRect();
    c.op();
    if (c.grows)
      ExpectDirty(Dirty(), c.expect.minX, c.expect.minY, c.expect.maxX, c.expect.maxY);
    else
      EXPECT_TRUE(Dirty().IsEmpty());
    // The helpers above report only numbers. This adds the operation's name and ends the test at
    // the first one that fails.
    if (::testing::Test::HasFailure()) FAIL() << c.name;
  }
}

// Arguments that do not fit must leave the target untouched instead of being partly used. All
// calls run before the one comparison, so a failure there says that some call wrote, not which
// one.
TEST_F(Blits, BadArgumentsAreRefused) {
  auto small = MakeUnit(10, 10, 3);
  auto pic24 = MakeUnit(20, 20, 3);
  auto mask = MakeUnit(20, 20, 1);
  auto work = MakeUnit(800, 600, 3);
  Pattern(work.get(), 1);
  Pattern(pic24.get(), 2);
  // Copies the whole pixel buffer, row padding included, so that a stray write anywhere in the
  // unit shows up.
  const auto before = std::basic_string<uint8_t>(work->Pixels, size_t(work->Stride) * 600);
  // A background smaller than the blended area; an 8-bit picture; a 24-bit picture where 32 bits are needed.
  box.Blend(work.get(), pic24.get(), small.get(), 0, 0, 128, 0);
  box.Blend(work.get(), pic24.get(), nullptr, 0, 0, 128, 0);
  box.DrawUnit(work.get(), mask.get(), 0, 0);
  box.AlphaComposite(work.get(), work.get(), pic24.get(), 0, 0);
  box.BlendOverLastCell(nullptr, 0, 0);
  // The rectangle reaches to 15 in a source of 10x10; it is refused whole, not cut down to the
  // part that exists.
  box.DrawRectHalf(work.get(), small.get(), {0, 0, 15, 15});
  box.DrawUnit(work.get(), work.get(), 0, 0);
  // CopyRect refuses a negative destination, a negative source corner and a zero width, each in
  // one of these three calls.
  box.CopyRect(work.get(), -1, 0, pic24.get(), {0, 0, 5, 5});
  box.CopyRect(work.get(), 0, 0, pic24.get(), {-1, 0, 5, 5});
  box.CopyRect(work.get(), 0, 0, pic24.get(), {0, 0, 0, 5});
  box.EraseUnit(work.get(), small.get(), pic24.get(), 0, 0);
  box.Fill(mask.get(), 1, 2, 3);
  box.HorzLine(work.get(), 800, 0, 5, 0);
  EXPECT_EQ(before, std::basic_string<uint8_t>(work->Pixels, size_t(work->Stride) * 600));
  EXPECT_TRUE(screen->DirtyRect.IsEmpty());
  EXPECT_EQ(box.PixelAt(work.get(), 800, 0), nullptr);
  EXPECT_EQ(box.PixelAt(work.get(), 0, -1), nullptr);
  // Rows are counted from the top but stored bottom-up, so row 0 of a 600-row unit begins 599
  // strides into the buffer.
  EXPECT_EQ(box.PixelAt(work.get(), 0, 0), work->Pixels + size_t(work->Stride) * 599);
}

TEST_F(Blits, CopiesAndCaptures) {
  auto work = MakeUnit(800, 600, 3);
  Pattern(screen, 3);
  box.CopyUnit(work.get(), nullptr);
  // One comparison of the whole buffer is possible because both units have the same size and
  // depth, and so the same stride.
  EXPECT_EQ(0, memcmp(work->Pixels, screen->Pixels, size_t(work->Stride) * 600));
  // CopyUnit needs equal sizes. One column less is enough for it to copy nothing, and the target
  // stays zero.
  auto other = MakeUnit(799, 600, 3);
  box.CopyUnit(other.get(), nullptr);
  EXPECT_EQ(Px(other.get(), 0, 0)[0], 0);

  // CopyRect clips both units and converts depth.
  auto deep = MakeUnit(6, 6, 4);
  SetPx(deep.get(), 4, 4, 0, 0, 0, 99);
  // Only a 2x2 corner of the 6x6 target lies at or beyond 4, 4, so the large source rectangle
  // shrinks to 10..11 by 20..21.
  box.CopyRect(deep.get(), 4, 4, work.get(), {10, 20, 100, 100});
  EXPECT_TRUE(SamePx(deep.get(), 4, 4, work.get(), 10, 20));
  EXPECT_TRUE(SamePx(deep.get(), 5, 5, work.get(), 11, 21));
  EXPECT_EQ(Px(deep.get(), 4, 4)[3], 99);

  // GetRect fills dst from where it lies over src; parts beyond src keep their contents.
  auto grab = MakeUnit(10, 10, 3);
  Pattern(grab.get(), 77);
  auto keep = Px(grab.get(), 9, 9)[0];
  // Only the left and top of the rectangle are used, and the size comes from the target. From 795,
  // 595 a 10x10 unit finds 5x5 pixels on the screen; its pixel 9, 9 would lie at 804, 604 and
  // keeps its value.
  box.GetRect(grab.get(), nullptr, {795, 595, 0, 0});
  EXPECT_TRUE(SamePx(grab.get(), 0, 0, screen, 795, 595));
  EXPECT_TRUE(SamePx(grab.get(), 4, 4, screen, 799, 599));
  EXPECT_EQ(Px(grab.get(), 9, 9)[0], keep);
}

TEST_F(Blits, EraseAndComposite) {
  auto bg = MakeUnit(8, 8, 3);
  Pattern(bg.get(), 40);
  auto pic = MakeUnit(2, 1, 4);
  SetPx(pic.get(), 0, 0, 0, 0, 0, 0);
  SetPx(pic.get(), 1, 0, 250, 250, 250, 200);
  auto dst = MakeUnit(8, 8, 3);
  // The picture serves only as a mask here: where its alpha is not zero, the background pixel from
  // the same place as in the destination is copied, and the picture's own colors are not used.
  box.EraseUnit(dst.get(), bg.get(), pic.get(), 3, 3);
  EXPECT_EQ(Px(dst.get(), 3, 3)[0], 0);  // transparent: left alone
  EXPECT_TRUE(SamePx(dst.get(), 4, 3, bg.get(), 4, 3));
  // A picture without alpha has no transparent pixels, so its whole rectangle is restored,
  // including the pixel skipped before.
  auto pic24 = MakeUnit(2, 1, 3);
  box.EraseUnit(dst.get(), bg.get(), pic24.get(), 3, 3);
  EXPECT_TRUE(SamePx(dst.get(), 3, 3, bg.get(), 3, 3));

  auto out = MakeUnit(8, 8, 3);
  box.AlphaComposite(out.get(), bg.get(), pic.get(), 3, 3);
  const auto& T = box.BlendTable;
  EXPECT_TRUE(SamePx(out.get(), 3, 3, bg.get(), 3, 3));
  EXPECT_EQ(Px(out.get(), 4, 3)[1], T[200][250] + T[55][Px(bg.get(), 4, 3)[1]]);
  EXPECT_EQ(Px(out.get(), 5, 3)[1], 0);  // outside the picture
}

// Pictures covering whole rows of units without padding (taken in one run) and pictures that
// do not (taken row by row) give every pixel its own blend, T[a][pic] + T[255 - a][bg], and
// leave the pixels beside and below the picture alone.
TEST_F(Blits, AlphaCompositeBlendsEveryPixelOfWholeAndPartRows) {
  struct Case {
    const char* name;
    // The composited picture's size and position, then the destination's bytes per pixel, where 0
    // selects the screen itself. Three-byte rows of 64 pixels take 192 bytes and need no padding,
    // while 63 pixels take 189 and do.
    int w, h, picW, picH, x, y, dstBytes;
  };
  const Case cases[] = {
      {"whole rows", 64, 9, 64, 9, 0, 0, 3},        {"whole rows of the top part", 64, 9, 64, 5, 0, 0, 3},
      {"whole rows, 4-byte dst", 40, 7, 40, 7, 0, 0, 4}, {"padded rows", 63, 9, 63, 9, 0, 0, 3},
      {"rows from x 1", 64, 9, 63, 9, 1, 0, 3},     {"rows from y 2", 64, 9, 64, 9, 0, 2, 3},
      {"whole screen", 800, 600, 800, 600, 0, 0, 0},
  };
  const auto& T = box.BlendTable;
  for (const Case& k : cases) {
    auto bgUnit = MakeUnit(k.w, k.h, k.dstBytes ? k.dstBytes : 3);
    auto dstUnit = MakeUnit(k.w, k.h, k.dstBytes ? k.dstBytes : 3);
    auto pic = MakeUnit(k.picW, k.picH, 4);
    Pattern(bgUnit.get(), 3);
    Pattern(pic.get(), 11);
    TDIBUnit* dst = k.dstBytes ? dstUnit.get() : screen;
    Pattern(dst, 200);
    // Snapshot from before the call, the reference for every byte that must not change.
    std::basic_string<uint8_t> old(dst->Pixels, size_t(dst->Stride) * size_t(dst->Height));
    box.AlphaComposite(k.dstBytes ? dst : nullptr, bgUnit.get(), pic.get(), k.x, k.y);
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x) {
        const uint8_t* d = Px(dst, x, y);
        // The same byte offset is used in the snapshot, so row order and padding need no separate
        // handling.
        const uint8_t* o = old.data() + (d - dst->Pixels);
        const int px = x - k.x, py = y - k.y;
        const bool inside = px >= 0 && py >= 0 && px < k.picW && py < k.picH;
        for (int c = 0; c < dst->BytesPerPixel; ++c) {
          // A fourth destination byte is expected to keep its old value even inside the picture;
          // only the three color bytes are blended.
          const int want = inside && c < 3 ? T[Px(pic.get(), px, py)[3]][Px(pic.get(), px, py)[c]] +
                                                 T[255 - Px(pic.get(), px, py)[3]][Px(bgUnit.get(), x, y)[c]]
                                           : o[c];
          // Stops at the first wrong byte, since the whole screen alone has 1,440,000 bytes to
          // compare.
          ASSERT_EQ(d[c], want) << k.name << " at " << x << "," << y << " byte " << c;
        }
      }
  }
}

TEST_F(Blits, BlendOverLastCellStaysInsideTheCell) {
  auto pic = MakeUnit(20, 4, 4);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 4; ++y) SetPx(pic.get(), x, y, 255, 255, 255, 255);
  // The cell is given in screen coordinates with inclusive ends. The picture at 100, 50 covers
  // columns 100 to 119, but only columns 105 to 110 of rows 50 and 51 may change.
  box.LastCellRect = {105, 50, 110, 51};
  box.BlendOverLastCell(pic.get(), 100, 50);
  EXPECT_EQ(Px(screen, 104, 50)[0], 0);
  EXPECT_EQ(Px(screen, 105, 50)[0], 255);
  EXPECT_EQ(Px(screen, 110, 51)[0], 255);
  EXPECT_EQ(Px(screen, 111, 50)[0], 0);
  EXPECT_EQ(Px(screen, 105, 52)[0], 0);
  // A cell reaching past the picture's last column draws only as far as the picture.
  box.LastCellRect = {115, 60, 200, 60};
  box.BlendOverLastCell(pic.get(), 100, 60);
  EXPECT_EQ(Px(screen, 119, 60)[0], 255);
  EXPECT_EQ(Px(screen, 120, 60)[0], 0);
  // A default rectangle holds no cell, so even an opaque picture draws nothing.
  box.LastCellRect = tagDIRTYRECT();
  Pattern(screen, 0);
  auto before = Px(screen, 0, 0)[0];
  box.BlendOverLastCell(pic.get(), 0, 0);
  EXPECT_EQ(Px(screen, 0, 0)[0], before);
}

TEST_F(Blits, FillInvertAndLines) {
  auto deep = MakeUnit(3, 2, 4);
  Pattern(deep.get(), 9);
  box.Fill(deep.get(), 10, 20, 30);
  // Fill takes red, green, blue while pixels are stored blue first, and it sets the fourth byte to
  // 0.
  EXPECT_EQ(std::basic_string<uint8_t>(Px(deep.get(), 2, 1), 4), (std::basic_string<uint8_t>{30, 20, 10, 0}));
  box.Fill(nullptr, 10, 20, 30);
  box.Invert(nullptr);
  EXPECT_EQ(std::basic_string<uint8_t>(Px(screen, 799, 599), 3), (std::basic_string<uint8_t>{225, 235, 245}));
  SetPx(deep.get(), 0, 0, 1, 2, 3, 44);
  // Invert turns each color byte v into 255 - v and leaves the fourth byte alone, unlike Fill.
  box.Invert(deep.get());
  EXPECT_EQ(std::basic_string<uint8_t>(Px(deep.get(), 0, 0), 4), (std::basic_string<uint8_t>{254, 253, 252, 44}));

  box.Fill(nullptr, 0, 0, 0);
  // HorzLine reads its color with red in the high byte, so 0xFFFF00 is stored as 0, 255, 255. Of
  // the 30 pixels only the 10 from column 790 to 799 fit.
  box.HorzLine(nullptr, 790, 3, 30, 0xFFFF00);  // stops at the row's end
  EXPECT_EQ(std::basic_string<uint8_t>(Px(screen, 799, 3), 3), (std::basic_string<uint8_t>{0, 255, 255}));
  EXPECT_EQ(Px(screen, 789, 3)[1], 0);
  EXPECT_EQ(Px(screen, 0, 4)[1], 0);
}

// RoundRect draws nothing until both a pen and a brush have been set; a pen alone is not enough.
TEST_F(Blits, RoundRectNeedsPenAndBrush) {
  tagRECT ring{10, 10, 50, 40};
  box.RoundRect(&ring, 8, 8);
  EXPECT_TRUE(Dirty().IsEmpty());
  // The pen color has blue in the high byte, the reverse of the color order HorzLine takes.
  box.SetPen(0, 2, 0xFF0000);  // blue
  box.RoundRect(&ring, 8, 8);
  EXPECT_TRUE(Dirty().IsEmpty());
  box.SetHollowBrush();
  box.RoundRect(&ring, 8, 8);
  EXPECT_EQ(std::basic_string<uint8_t>(Px(screen, 30, 10), 3), (std::basic_string<uint8_t>{255, 0, 0}));
  EXPECT_EQ(Px(screen, 30, 25)[0], 0);  // hollow inside
  EXPECT_EQ(Px(screen, 10, 10)[0], 0);  // the corner is rounded off
}

}  // namespace
