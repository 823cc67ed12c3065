// Images, cells and hit tests of animation files; instances and the list of animation files.
#include <gtest/gtest.h>

#include "sprite_support.h"

using namespace spritetest;

namespace {

// Before gets everything up to the last dot and After the rest. Without a dot the whole name goes
// to After and Before is emptied, so nothing of an earlier name remains.
TEST(SOANM, SetNameSplitsAtTheLastDot) {
  SOANM anim;
  EXPECT_EQ(anim.FullName, "0");
  EXPECT_EQ(anim.After, "0");
  EXPECT_EQ(anim.Before, "");
  anim.SetName("file.part.seq");
  EXPECT_EQ(anim.Before, "file.part");
  EXPECT_EQ(anim.After, "seq");
  anim.SetName("plain");
  EXPECT_EQ(anim.Before, "");
  EXPECT_EQ(anim.After, "plain");
  EXPECT_EQ(anim.FullName, "plain");
}

TEST(SOANM, HoldsACountedReference) {
  auto* bal = new TBal();  // count 1: the creator's
  {
    // Each instance adds one reference, which makes 3 with the creator's, and gives it back when
    // the block ends.
    SOANM a, b;
    a.SetBal(bal);
    b.SetBal(bal);
    EXPECT_EQ(bal->RefCount, 3);
  }
  EXPECT_EQ(bal->RefCount, 1);
  SOANM none;
  // An instance accepts having no file, and its destructor must then release nothing.
  none.SetBal(nullptr);
  bal->Release();  // frees it; ASan reports a leak otherwise
}

TEST_F(SpriteFixture, CellPartsAreDrawnLastToFirst) {
  balwriter::Library library;
  library.Images = {Solid8(kRed, 4, 4), Solid8(kGreen, 4, 4)};
  balwriter::Table table;
  // A part is an image index and an offset. Red covers 100 to 103 and green 102 to 105 once drawn
  // at 100, 100, so pixel 103, 103 belongs to both and shows which was drawn last.
  table.Cells.push_back({"pair", {{0, 0, 0}, {1, 2, 2}}});  // A first, B last, overlapping
  TBal* bal = AddFile(table, library);

  box.DrawGroup(nullptr, bal, 0, 100, 100);
  EXPECT_EQ(At(103, 103), kRed) << "the first part lies on top";
  EXPECT_EQ(At(105, 105), kGreen);
  box.DrawGroupByName(nullptr, bal, "PAIR", 200, 100);  // names ignore case
  EXPECT_EQ(At(200, 100), kRed);

  box.EraseGroupByName(nullptr, erase, bal, "pair", 100, 100);
  EXPECT_EQ(At(103, 103), kGrey);
  EXPECT_EQ(At(105, 105), kGrey);

  box.DrawGroup(nullptr, bal, 1, 300, 100);  // not a cell
  box.DrawGroupByName(nullptr, bal, "none", 300, 100);
  // Drawing a cell by name needs a unit with a device context. On this one it does nothing, and it
  // does not fall back to the screen either.
  TDIBUnit* plain = box.CreateUnit(800, 600, "plain");  // no device context
  box.DrawGroupByName(plain, bal, "pair", 300, 100);
  EXPECT_EQ(At(300, 100), kBlack);
  EXPECT_EQ(PixelOf(*plain, 300, 100), kBlack);
}

TEST_F(SpriteFixture, IndexZeroIsTransparentUnlessTheImageIsOpaque) {
  balwriter::Library library;
  // Index 0 is blue, index 1 red: [0 1] on one row.
  library.Images = {balwriter::Image8(2, 1, {0, 1}, {kBlue, kRed}),
                    balwriter::Image8(2, 1, {0, 1}, {kBlue, kRed}, 0x30),
                    balwriter::Image8(2, 1, {0, 1}, {kBlue, kRed}, 0x10)};
  TBal* bal = AddFile({}, library);
  // Green is in neither palette, so a pixel that was skipped can be told from one painted with
  // index 0.
  FillUnit(Screen(), kGreen);
  box.DrawImage(nullptr, bal, 0, 0, 0);
  box.DrawImage(nullptr, bal, 1, 0, 1);
  box.DrawImage(nullptr, bal, 2, 0, 2);
  EXPECT_EQ(At(0, 0), kGreen);
  EXPECT_EQ(At(1, 0), kRed);
  EXPECT_EQ(At(0, 1), kBlue) << "flags 0x30 paint index 0";
  EXPECT_EQ(At(0, 2), kGreen) << "one of the two bits is not enough";

  // Erasing goes by the index alone: index 0 pixels stay even though drawing this image painted
  // them.
  box.EraseImage(nullptr, erase, bal, 1, 0, 1);
  EXPECT_EQ(At(0, 1), kBlue) << "erasing leaves index 0 pixels even of an opaque image";
  EXPECT_EQ(At(1, 1), kGrey);
}

TEST_F(SpriteFixture, RowsRunTopDownWithTheirOffsets) {
  balwriter::Library library;
  library.Images = {balwriter::Image8(3, 2, {1, 1, 1, 2, 2, 2}, {0, kRed, kGreen}, 0, 5, -3)};
  TBal* bal = AddFile({}, library);
  // The image's own offset 5, -3 is added to the position, so 10, 13 puts the top left pixel at
  // 15, 10. The 3x2 image then ends at 17, 11.
  box.DrawImage(nullptr, bal, 0, 10, 13);
  EXPECT_EQ(At(15, 10), kRed) << "the top row at y + y offset";
  EXPECT_EQ(At(17, 11), kGreen);
  EXPECT_EQ(At(18, 10), kBlack);
  const tagDIRTYRECT& d = Screen().DirtyRect;
  EXPECT_EQ((std::vector<int>{d.minX, d.minY, d.maxX, d.maxY}), (std::vector<int>{15, 10, 18, 12}))
      << "one column and one row beyond the image";
}

TEST_F(SpriteFixture, ImagesClipOnlyOnTheRightAndAtTheBottom) {
  balwriter::Library library;
  library.Images = {Solid8(kRed, 4, 4), balwriter::Image32(4, 4, std::vector<uint8_t>(64, 255))};
  TBal* bal = AddFile({}, library);
  // Only the image's first two columns and rows fit on the screen here, and they are drawn.
  box.DrawImage(nullptr, bal, 0, 798, 598);
  EXPECT_EQ(At(799, 599), kRed);
  box.DrawImage(nullptr, bal, 1, 797, 597);
  EXPECT_EQ(At(799, 599), 0xFFFFFF);
  Screen().ResetDirtyRect();
  // A corner left of or above the screen drops the whole image, although most of it would be
  // visible. Callers cannot slide an image in from those sides.
  for (int image : {0, 1}) {
    box.DrawImage(nullptr, bal, image, -1, 10);
    box.DrawImage(nullptr, bal, image, 10, -1);
    box.DrawImage(nullptr, bal, image, 800, 10);
    box.EraseImage(nullptr, erase, bal, image, -1, 10);
  }
  EXPECT_EQ(At(0, 10), kBlack);
  EXPECT_EQ(At(10, 0), kBlack);
  // Column 2 is the last one a 4-pixel image at x -1 would cover.
  EXPECT_EQ(At(2, 10), kBlack) << "erasing at a corner outside the unit erases nothing";
}

TEST_F(SpriteFixture, ThirtyTwoBitImagesBlendAndMarkTheLastCell) {
  balwriter::Library library;
  // Top row: opaque red, half-alpha white; bottom row: transparent, opaque green.
  library.Images = {balwriter::Image32(2, 2, {0, 0, 255, 255, 255, 255, 255, 128, 9, 9, 9, 0, 0, 255, 0, 255}, 1, 2)};
  TBal* bal = AddFile({}, library);
  FillUnit(Screen(), kBlue);
  // The position plus the image offset 1, 2 gives the corner 101, 202. Half-alpha white over blue
  // keeps blue at 128 + 127 = 255 and raises green and red from 0 to 128.
  box.DrawImage(nullptr, bal, 0, 100, 200);
  EXPECT_EQ(At(101, 202), kRed);
  EXPECT_EQ(At(102, 202), 0x8080FF) << "T[128][255] + T[127][0] and T[128][255] + T[127][255]";
  EXPECT_EQ(At(101, 203), kBlue);
  EXPECT_EQ(At(102, 203), kGreen);
  const tagDIRTYRECT& c = box.LastCellRect;
  // The last cell is the exact 2x2 area with inclusive ends, without the extra column and row that
  // the dirty rectangle gets from 8-bit images.
  EXPECT_EQ((std::vector<int>{c.minX, c.minY, c.maxX, c.maxY}), (std::vector<int>{101, 202, 102, 203}));

  box.EraseImage(nullptr, erase, bal, 0, 100, 200);
  EXPECT_EQ(At(101, 203), kGrey) << "a 32-bit image erases its whole rectangle";
  EXPECT_EQ(At(102, 202), kGrey);
}

TEST_F(SpriteFixture, EraseWithoutAFittingSourceDoesNothing) {
  balwriter::Library library;
  library.Images = {Solid8(kRed)};
  TBal* bal = AddFile({}, library);
  box.DrawImage(nullptr, bal, 0, 700, 500);
  box.EraseImage(nullptr, nullptr, bal, 0, 700, 500);
  TDIBUnit* small = box.CreateUnit(10, 10, "small");
  // The erase source must reach as far as the erased place; 10x10 does not contain 700, 500, so
  // the image stays.
  box.EraseImage(nullptr, small, bal, 0, 700, 500);
  EXPECT_EQ(At(700, 500), kRed);
}

TEST_F(SpriteFixture, MissingImagesDrawEraseAndHitNothing) {
  balwriter::Library library;
  library.Images = {balwriter::NoImage(), Solid8(kRed)};
  TBal* bal = AddFile({}, library);
  // Slot 0 exists but holds no image, 2 is one past the last slot, and the others lie far outside.
  // All must be ignored without marking the screen.
  for (int image : {0, 2, 4095, -1}) {
    box.DrawImage(nullptr, bal, image, 0, 0);
    box.EraseImage(nullptr, erase, bal, image, 0, 0);
    EXPECT_FALSE(box.HitImage(bal, image, 0, 0, 0, 0));
  }
  box.DrawImage(nullptr, nullptr, 1, 0, 0);
  EXPECT_TRUE(Screen().DirtyRect.IsEmpty());
  EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(SpriteFixture, HitTestsUseRectangles) {
  balwriter::Library library;
  library.Images = {balwriter::Image8(4, 2, {0, 0, 0, 0, 0, 0, 0, 1}, {0, kRed}, 0, 1, 1), Solid8(kGreen, 2, 2)};
  balwriter::Table table;
  table.Cells.push_back({"pair", {{0, 0, 0}, {1, 10, 0}}});
  table.Sequences.push_back({"img", {{balwriter::kImage, 0, 0}, {balwriter::kHold, 0, 0}}});
  table.Sequences.push_back({"cell", {{balwriter::kCell, 0, 0}, {balwriter::kErase, 0, 5}}});
  TBal* bal = AddFile(table, library);

  // Image 0 covers x 1..4, y 1..2 from the position, transparent pixels included.
  EXPECT_TRUE(box.HitImage(bal, 0, 0, 0, 1, 1));
  EXPECT_TRUE(box.HitImage(bal, 0, 0, 0, 4, 2));
  EXPECT_FALSE(box.HitImage(bal, 0, 0, 0, 5, 2));
  EXPECT_FALSE(box.HitImage(bal, 0, 0, 0, 1, 3));
  EXPECT_FALSE(box.HitImage(bal, 0, 0, 0, 0, 1));

  // The second part covers 110 to 111 across and 100 to 101 down, so 111, 101 hits it. Column 108
  // lies in the gap after the first part, which ends at 104: a cell is tested part by part, not by
  // its outer bounds.
  EXPECT_TRUE(box.HitTestGroup(bal, 0, 100, 100, 111, 101));
  EXPECT_FALSE(box.HitTestGroup(bal, 0, 100, 100, 108, 101));
  EXPECT_FALSE(box.HitTestGroup(bal, 1, 100, 100, 101, 101));
  // The point is relative to the cell's origin. The result is the index of the part, or -1 for a
  // gap or for a cell that does not exist.
  EXPECT_EQ(box.HitPartOfGroup(bal, 0, 2, 2), 0);
  EXPECT_EQ(box.HitPartOfGroup(bal, 0, 11, 1), 1);
  EXPECT_EQ(box.HitPartOfGroup(bal, 0, 8, 1), -1);
  EXPECT_EQ(box.HitPartOfGroup(bal, 1, 2, 2), -1);

  SOANM image;
  image.SetBal(bal);
  image.X = 50;
  EXPECT_FALSE(box.HitTestAnim(&image, 51, 1)) << "nothing shown yet";
  // An instance can only be hit after a step has shown an image; its position alone is not enough.
  box.StepAnim(&image);
  EXPECT_TRUE(box.HitTestAnim(&image, 51, 1));
  EXPECT_FALSE(box.HitTestAnim(&image, 50, 0));

  SOANM cell;
  cell.SetBal(bal);
  cell.Sequence = 1;
  cell.X = 200;
  box.StepAnim(&cell);
  EXPECT_TRUE(box.HitTestAnim(&cell, 211, 0));
  // A negative frame marks the instance as stopped, and the cell it showed before no longer
  // counts.
  cell.Frame = -1;
  EXPECT_FALSE(box.HitTestAnim(&cell, 211, 0)) << "a stopped instance is not hit";
  // Frame 1 is the erase entry of this sequence, so after the step nothing is shown and the same
  // point misses.
  cell.Frame = 1;
  box.StepAnim(&cell);  // erases
  EXPECT_FALSE(box.HitTestAnim(&cell, 211, 0));
}

TEST_F(SpriteFixture, AnimationFilesAreListedEvenWhenTheyFailToLoad) {
  TBal* good = AddFile({}, {}, "Cursor");
  std::vector<uint8_t> bad(64, 'x');
  // The list takes the file even though its bytes cannot be loaded. It can be found by name like a
  // good one but has no sequences, so callers get a usable pointer and need not check for null.
  TBal* failed = box.AddBal(balwriter::HandleFromBytes(bad), "BROKEN");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(box.BalList.size(), 2u);
  EXPECT_EQ(box.FindBal("CURSOR"), good);
  EXPECT_EQ(box.FindBal("broken"), failed);
  EXPECT_EQ(box.FindBal("other"), nullptr);
  EXPECT_EQ(failed->SequenceCount, 0);

  SOANM anim;  // a failed file plays nothing
  anim.SetBal(failed);
  EXPECT_FALSE(box.StepAnim(&anim));
}

}  // namespace
