/*
 * Checks the state that TDIBBox builds for itself and the way it hands pixels to a screen: the
 * blend and text color tables, the black 24-bit screen unit, presentation through PaintDirty and
 * PaintAll, and the list of named units. Drawing grows the screen unit's dirty rectangle;
 * PaintDirty shows that area on a FakeScreen, which records each call, and then empties the
 * rectangle. PaintAll shows a whole unit and leaves the rectangle as it was.
 */
#include "graphics/dibbox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fake_screen.h"

namespace {

class DIBBoxCore : public ::testing::Test {
 protected:
  void SetUp() override { box.CreateScreen(800, 600); }
  TDIBBox box;
  FakeScreen screen;
};

TEST(DIBBoxTables, BlendTableValues) {
  TDIBBox box;
  const auto& T = box.BlendTable;
  EXPECT_EQ(T[255][200], 200);
  EXPECT_EQ(T[0][200], 0);
  EXPECT_EQ(T[128][255], 128);
  // The rounding is visible here: (1 * 128 + 127) / 255 is 1, while a product of 127 would still
  // give 0.
  EXPECT_EQ(T[1][128], 1);
  EXPECT_EQ(T[127][255] + T[128][255], 255);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(T[a][b], (a * b + 127) / 255);
      // A blend adds the entries for a and 255 - a, so this bound keeps the sum within one byte.
      ASSERT_LE(T[a][b] + T[255 - a][255], 255);
    }
}

TEST(DIBBoxTables, PaletteAndColorRefs) {
  TDIBBox box;
  EXPECT_EQ(box.TextColorRefs[2], 255u);
  EXPECT_EQ(box.TextColorRefs[1], 255u << 16);
  // These values have red in the low byte and blue in the high one, so entry 11 is a light blue.
  EXPECT_EQ(box.TextColorRefs[11], 63u | 63u << 8 | 255u << 16);
  const uint8_t white[4] = {255, 255, 255, 0};
  EXPECT_EQ(0, memcmp(box.TextPalette[15], white, 4));
  EXPECT_EQ(box.TextColorIndex, 15);
  EXPECT_EQ(box.GlyphBuffer.size(), 4096u);
}

TEST(DIBBoxTables, UseMMXFollowsTheRequest) {
  TDIBBox box;
  EXPECT_TRUE(HasMMX());
  box.SetUseMMX(false);
  EXPECT_FALSE(box.UseMMX);
  box.SetUseMMX(true);
  EXPECT_TRUE(box.UseMMX);
}

TEST_F(DIBBoxCore, ScreenUnitIsBlack24Bit) {
  ASSERT_TRUE(box.ScreenUnit);
  EXPECT_EQ(box.ScreenUnit->Width, 800);
  EXPECT_EQ(box.ScreenUnit->Height, 600);
  EXPECT_EQ(box.ScreenUnit->BytesPerPixel, 3);
  EXPECT_TRUE(box.ScreenUnit->UsesDIBSection());
  EXPECT_EQ(box.ScreenWidth, 800);
  EXPECT_TRUE(box.ScreenUnit->DirtyRect.IsEmpty());
}

TEST_F(DIBBoxCore, PaintDirtyCopiesTheClippedRectangleAndResets) {
  // Bounds are inclusive. The size is measured before a negative corner is moved to 0, then
  // limited to the screen: -2 to 99 gives a width of 102 at x 0, and 750 to 900 gives 800 - 750 =
  // 50.
  struct Case {
    tagDIRTYRECT bounds;
    int x, y, w, h;
  } cases[] = {
      {{-2, -2, 99, 49}, 0, 0, 102, 52},     // left by a rounded rectangle at the corner
      {{0, 0, 800, 600}, 0, 0, 800, 600},    // one column and row beyond the screen
      {{10, 20, 14, 24}, 10, 20, 5, 5},
      {{750, 590, 900, 700}, 750, 590, 50, 10},  // reaches off the right and bottom
      {{-50, 100, 30, 100}, 0, 100, 81, 1},
  };
  for (const auto& c : cases) {
    screen.shown.clear();
    box.ScreenUnit->DirtyRect = c.bounds;
    box.PaintDirty(screen);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].x, c.x);
    EXPECT_EQ(screen.shown[0].y, c.y);
    EXPECT_EQ(screen.shown[0].w, c.w);
    EXPECT_EQ(screen.shown[0].h, c.h);
    const auto r = box.ScreenUnit->DirtyRect;
    // The empty state has its minimum above its maximum, so the first rectangle included sets both
    // ends.
    EXPECT_EQ(r.minX, 2000);
    EXPECT_EQ(r.minY, 2000);
    EXPECT_EQ(r.maxX, 0);
    EXPECT_EQ(r.maxY, 0);
  }
  EXPECT_TRUE(screen.inside);
}

TEST_F(DIBBoxCore, PaintDirtyWithEmptyOrOffScreenBounds) {
  box.PaintDirty(screen);
  EXPECT_TRUE(screen.shown.empty());
  // Nothing can be shown of this area, but the bounds must still be emptied, or they would stretch
  // the next update.
  box.ScreenUnit->DirtyRect = {900, 10, 950, 20};  // wholly right of the screen
  box.PaintDirty(screen);
  EXPECT_TRUE(screen.shown.empty());
  EXPECT_TRUE(box.ScreenUnit->DirtyRect.IsEmpty());
}

TEST_F(DIBBoxCore, PaintDirtyHandsOverThePixels) {
  uint8_t* p = box.ScreenUnit->ScanLine(3) + 2 * 3;
  p[0] = 1, p[1] = 2, p[2] = 3;
  box.ScreenUnit->IncludeDirtyRect(2, 3, 1, 1);
  box.PaintDirty(screen);
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].pixels, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(DIBBoxCore, PaintAllShowsTheWholeUnitAndKeepsTheDirtyRect) {
  box.ScreenUnit->IncludeDirtyRect(5, 5, 2, 2);
  box.PaintAll(screen, nullptr);
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].w, 800);
  EXPECT_EQ(screen.shown[0].h, 600);
  // The rectangle from 5 with width 2 still ends at 6: PaintAll did not reset it.
  EXPECT_EQ(box.ScreenUnit->DirtyRect.maxX, 6);
  // A smaller unit is shown only as far as it reaches.
  TDIBUnit* small = box.CreateUnit(100, 50, "Small");
  box.PaintAll(screen, small);
  ASSERT_EQ(screen.shown.size(), 2u);
  EXPECT_EQ(screen.shown[1].w, 100);
  EXPECT_EQ(screen.shown[1].h, 50);
  EXPECT_TRUE(screen.inside);
}

TEST(DIBBoxNoScreen, PresentationDoesNothing) {
  TDIBBox box;
  FakeScreen screen;
  box.PaintDirty(screen);
  box.PaintAll(screen, nullptr);
  EXPECT_TRUE(screen.shown.empty());
}

TEST_F(DIBBoxCore, NamedUnits) {
  TDIBUnit* a = box.CreateUnit(16, 8, "Bg");
  TDIBUnit* b = box.CreateDCUnit(4, 4, "Store");
  EXPECT_EQ(a->Name, "Bg");
  EXPECT_EQ(a->Width, 16);
  EXPECT_FALSE(a->UsesDIBSection());
  EXPECT_TRUE(b->UsesDIBSection());
  ASSERT_EQ(box.NamedUnit.size(), 2u);
  TDIBUnit elsewhere;
  box.DeleteUnit(nullptr);
  box.DeleteUnit(&elsewhere);
  EXPECT_EQ(box.NamedUnit.size(), 2u);
  // Deleting the unit that serves as erase source must also clear EraseSource, which would
  // otherwise point to freed memory.
  box.EraseSource = a;
  box.DeleteUnit(a);
  // The pointer is stale by now, so the lookup may compare addresses but must not read through it.
  box.DeleteUnit(a);  // a second delete finds nothing
  ASSERT_EQ(box.NamedUnit.size(), 1u);
  EXPECT_EQ(box.NamedUnit[0].get(), b);
  EXPECT_EQ(box.EraseSource, nullptr);
}

}  // namespace
