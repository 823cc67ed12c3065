// What the transitions draw at chosen frames, on made-up pictures.
#include <cstdlib>
#include <vector>

#include "transitions_fixture.h"

namespace {

// Every pixel of an 800x600 picture different: B = x mod 256, G = y mod 256, R the high bits.
TransitionTest::Colour Coded(int32_t x, int32_t y) { return {x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)}; }
TransitionTest::Colour Coded2(int32_t x, int32_t y) { return {255 - (x & 255), 255 - (y & 255), 200}; }

struct BandCase {
  int16_t type;
  bool rows;  // the test looks down column 0; else along row 0
  bool (*isNew)(int32_t v);
};

// After the first frame: which rows (or columns) show the new picture.
const BandCase kBandCases[] = {
    {7, true, [](int32_t y) { return (y < 20 && y % 2 == 0) || (y > 580 && y % 2 == 1); }},
    {11, true,
     [](int32_t y) {
       for (int32_t k = 0; k < 10; ++k)
         if (y >= 20 * k && y < 20 * k + 20 - 2 * k) return true;
       return false;
     }},
    {13, false,
     [](int32_t x) {
       for (int32_t k = 0; k < 12; ++k)
         if (x >= 24 * k && x < 24 * k + 24 - 2 * k) return true;
       return false;
     }},
    {16, false, [](int32_t x) { return (x < 20 && x % 2 == 0) || (x > 780 && x % 2 == 1); }},
    {17, true, [](int32_t y) { return y < 20; }},
    {18, true, [](int32_t y) { return y >= 580; }},
    {19, false, [](int32_t x) { return x < 20; }},
    {20, false, [](int32_t x) { return x >= 780; }},
};

class TransitionBands : public TransitionTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(TransitionBands, FirstFrameCopiesItsBands) {
  const BandCase& c = GetParam();
  Plain();
  Record(c.type);
  // The set-up shows "Bg"; the first frame copies the first bands of "Work".
  EXPECT_EQ(Screen(400, 300), kOld);
  player->TransitionStep();
  const int32_t n = c.rows ? 600 : 800;
  for (int32_t v = 0; v < n; ++v) {
    const Colour got = c.rows ? Screen(0, v) : Screen(v, 0);
    const Colour other = c.rows ? Screen(799, v) : Screen(v, 599);
    ASSERT_EQ(got, c.isNew(v) ? kNew : kOld) << v;
    ASSERT_EQ(other, got) << v;  // bands cross the whole screen
  }
}

INSTANTIATE_TEST_SUITE_P(Types, TransitionBands, ::testing::ValuesIn(kBandCases),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// The column sweeps cross the whole width: with steps of 2 every column is new before the end;
// with steps of 4 the columns x mod 4 = 1 or 2 first show with the final picture.
TEST_F(TransitionTest, ColumnSweepsCrossTheWholeWidth) {
  Plain();
  Record(16);
  Steps(41);
  ASSERT_EQ(player->Mode, PlayTransition);
  for (int32_t x = 0; x < 800; ++x) ASSERT_EQ(Screen(x, 300), kNew) << x;

  Plain();
  player->SkipOn = true;
  Record(16);
  Steps(21);
  ASSERT_EQ(player->Mode, PlayTransition);
  for (int32_t x = 0; x < 800; ++x) ASSERT_EQ(Screen(x, 300), x % 4 == 1 || x % 4 == 2 ? kOld : kNew) << x;
  player->TransitionStep();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Screen(1, 300), kNew);

  // The rows do the same: even rows from the top, odd rows from the bottom.
  player->SkipOn = false;
  Plain();
  Record(7);
  Steps(31);
  ASSERT_EQ(player->Mode, PlayTransition);
  for (int32_t y = 0; y < 600; ++y) ASSERT_EQ(Screen(400, y), kNew) << y;
}

TEST_F(TransitionTest, CrossfadeBlendsOverTheOldBackground) {
  Plain();
  Record(25);
  player->TransitionStep();
  EXPECT_EQ(Screen(0, 0), Mix(kNew, kOld, 16));
  EXPECT_EQ(Screen(799, 599), Mix(kNew, kOld, 16));
  player->TransitionStep();
  EXPECT_EQ(Screen(400, 300), Mix(kNew, kOld, 32));  // over "Bg", not over the last frame
  // Types without their own step blend every pixel, 64 at a time.
  Plain();
  Record(3);
  player->TransitionStep();
  EXPECT_EQ(Screen(0, 0), Mix(kNew, kOld, 64));
  EXPECT_EQ(Screen(1, 0), Mix(kNew, kOld, 64));
}

TEST_F(TransitionTest, ZoomStretchesTheCentreOfTheNewPicture) {
  OldScreen(Solid(kOld));
  PutLayer(0, 800, 600, Coded);
  Record(5);
  box.ScreenUnit->ResetDirtyRect();
  player->TransitionStep();
  // Value 98: the centred 306 x 229 rectangle at (247, 185) fills the screen.
  for (const auto& [i, j] : {std::pair{0, 0}, {799, 599}, {400, 300}, {1, 3}, {123, 456}, {798, 1}})
    EXPECT_EQ(Screen(i, j), Coded(247 + i * 306 / 800, 185 + j * 229 / 600)) << i << "," << j;
  const tagDIRTYRECT d = box.ScreenUnit->DirtyRect;
  EXPECT_EQ(d.minX, 0);
  EXPECT_EQ(d.minY, 0);
  EXPECT_EQ(d.maxX, 799);
  EXPECT_EQ(d.maxY, 599);
}

TEST_F(TransitionTest, ZoomAndFadeBlendsTheStretchOverTheOldScreen) {
  OldScreen(Coded2);
  PutLayer(0, 800, 600, Coded);
  Record(22);
  EXPECT_TRUE(SamePixels(player->Msg, player->Bg));  // the old screen kept in "Msg"
  player->TransitionStep();
  // Value 121, fade 32: the 378 x 283 rectangle at (211, 158).
  for (const auto& [i, j] : {std::pair{0, 0}, {799, 599}, {321, 123}})
    EXPECT_EQ(Screen(i, j), Mix(Coded(211 + i * 378 / 800, 158 + j * 283 / 600), Coded2(i, j), 32)) << i;
}

TEST_F(TransitionTest, SlideMovesTheOldScreenDown) {
  OldScreen(Coded);
  PutLayer(0, 800, 600, Solid(kNew));
  Record(29);
  player->TransitionStep();
  // Running value 37: the old screen 37 rows lower; the rows above keep it where it was.
  EXPECT_EQ(Screen(5, 100), Mix(kNew, Coded(5, 63), 16));
  EXPECT_EQ(Screen(5, 10), Mix(kNew, Coded(5, 10), 16));
  player->TransitionStep();
  EXPECT_EQ(Screen(5, 100), Mix(kNew, Coded(5, 26), 32));
}

TEST_F(TransitionTest, WaveShiftsEachRowByItsTableEntry) {
  OldScreen(Coded);
  PutLayer(0, 800, 600, Solid(kNew));
  Record(38);
  const int32_t* w = player->Wave;
  EXPECT_EQ((std::vector<int32_t>{w[0], w[3], w[63], w[128], w[191], w[255]}),
            (std::vector<int32_t>{2048, 2350, 6143, 1997, -2047, 2047}));
  player->TransitionStep();
  // Amplitude 40, alpha 8: row 0 moves by 20, row 63 by 59, row 191 by -19 (toward zero).
  EXPECT_EQ(Screen(0, 0), Mix(kNew, Coded(20, 0), 8));
  EXPECT_EQ(Screen(0, 63), Mix(kNew, Coded(59, 63), 8));
  EXPECT_EQ(Screen(0, 191), Mix(kNew, Coded(781, 191), 8));
  EXPECT_EQ(Screen(0, 256 + 63), Mix(kNew, Coded(59, 256 + 63), 8));  // the table repeats every 256 rows
}

TEST_F(TransitionTest, MosaicsTakeTheTopLeftPixelOfEachBlock) {
  // 40: blocks of the new picture from 33 down, faded in over the old one.
  OldScreen(Solid(kOld));
  PutLayer(0, 800, 600, Coded);
  Record(40);
  player->TransitionStep();
  EXPECT_EQ(Screen(5, 5), Mix(Coded(0, 0), kOld, 8));    // first block 17 wide
  EXPECT_EQ(Screen(20, 3), Mix(Coded(17, 0), kOld, 8));
  player->TransitionStep();
  EXPECT_EQ(Screen(50, 3), Mix(Coded(49, 0), kOld, 16));  // 32: blocks at 0, 17, 49

  // 41: blocks of the old picture grow first; the fade starts once they pass 8.
  OldScreen(Coded);
  PutLayer(0, 800, 600, Solid(kNew));
  Record(41);
  player->TransitionStep();
  EXPECT_EQ(player->TransValue, 0);
  EXPECT_EQ(Screen(3, 3), Coded(2, 2));
  Steps(6);
  EXPECT_EQ(player->TransValue, 0);
  player->TransitionStep();
  EXPECT_EQ(player->TransValue, 8);
  EXPECT_EQ(Screen(3, 3), Mix(kNew, Coded(0, 0), 8));  // block size 9: first block 5

  // 42: old blocks grow from 2 while new blocks shrink from 31.
  OldScreen(Coded);
  PutLayer(0, 800, 600, Coded2);
  Record(42);
  player->TransitionStep();
  EXPECT_EQ(Screen(3, 3), Mix(Coded2(0, 0), Coded(2, 2), 8));
  EXPECT_EQ(Screen(17, 1), Mix(Coded2(16, 0), Coded(16, 0), 8));
}

TEST_F(TransitionTest, RandomRowsUseTheTableFromRand) {
  OldScreen(Coded);
  PutLayer(0, 800, 600, Solid(kNew));
  std::srand(77);
  int32_t table[64];
  for (int32_t& v : table) v = std::rand() % 32 - 16;
  const int32_t r = std::rand();
  std::srand(77);
  Record(43);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(player->RowShift[i], table[i]) << i;
  player->TransitionStep();
  for (const int32_t y : {0, 1, 63, 64, 599}) {
    const int32_t shift = table[(int64_t(r) + y) % 64];
    EXPECT_EQ(Screen(0, y), Mix(kNew, Coded((shift + 800) % 800, y), 16)) << y;
  }
}

TEST_F(TransitionTest, RuleTransitionsOrderPixelsByTheRule) {
  PutRule([](int32_t x, int32_t) { return uint8_t(x & 255); });
  Plain();
  Record(60);
  player->TransitionStep();  // threshold 16: rule values below it show the new picture
  EXPECT_EQ(Screen(15, 0), kNew);
  EXPECT_EQ(Screen(16, 0), kOld);
  EXPECT_EQ(Screen(256 + 15, 599), kNew);

  Plain();
  Record(61);
  player->TransitionStep();  // threshold 240: values above it
  EXPECT_EQ(Screen(241, 0), kNew);
  EXPECT_EQ(Screen(240, 0), kOld);

  Plain();
  Record(62);
  player->TransitionStep();  // level 239: the old picture over the new one, by rule value
  EXPECT_EQ(Screen(0, 0), Mix(kOld, kNew, 239));
  EXPECT_EQ(Screen(16, 0), kOld);

  Plain();
  Record(63);
  player->TransitionStep();  // level -240: only the highest rule values have begun
  EXPECT_EQ(Screen(255, 0), Mix(kNew, kOld, 15));
  EXPECT_EQ(Screen(240, 0), kOld);
}

// Without a rule picture the rule types end in their first frame with the new picture.
TEST_F(TransitionTest, RuleTypesWithoutARulePictureEndAtOnce) {
  for (const int16_t type : {60, 61, 62, 63}) {
    SCOPED_TRACE(type);
    Plain();
    Record(type);
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(Screen(400, 300), kNew);
  }
}

// The top layer zooms in from four times its size; it ends drawn at its picture position,
// without the layer record's offset.
TEST_F(TransitionTest, LayerZoomsShrinkTheTopLayerIntoPlace) {
  const Colour kTop = {1, 2, 3};
  for (const int16_t type : {23, 24}) {
    SCOPED_TRACE(type);
    Plain();
    PutLayer(1, 40, 20, Solid(kTop), 100, 50, 7, 9);
    Record(type);
    EXPECT_EQ(player->ZoomLayer, 1);
    EXPECT_EQ(Pixel(player->Work, 110, 60), kNew);  // left out of the composition
    Steps(15);
    ASSERT_EQ(player->Mode, PlayTransition);
    // Value 304: a 47 x 23 copy at (44, 4) about the centre, at (97, 49) in place.
    const int32_t x = type == 23 ? 44 : 97, y = type == 23 ? 4 : 49;
    EXPECT_EQ(Screen(x, y), kTop);
    EXPECT_EQ(Screen(x + 46, y + 22), kTop);
    EXPECT_EQ(Screen(x - 1, y), kNew);
    EXPECT_EQ(Screen(x + 47, y), kNew);
    EXPECT_EQ(Screen(x, y + 23), kNew);
    player->TransitionStep();
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_EQ(Screen(100, 50), kTop);
    EXPECT_EQ(Screen(139, 69), kTop);
    EXPECT_EQ(Screen(140, 69), kNew);
    EXPECT_EQ(Pixel(player->Bg, 100, 50), kTop);
  }
  // No layer holds a picture: the composed picture at once.
  player->FreeLayer(0);
  player->FreeLayer(1);
  OldScreen(Solid(kOld));
  Record(23);
  EXPECT_EQ(RunToEnd(), 1);
}

}  // namespace
