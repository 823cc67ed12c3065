// How many steps each transition type takes, at normal speed and while skipping, and the
// state every transition ends in.
#include "transitions_fixture.h"

namespace {

struct FrameCase {
  int16_t type;
  int normal;  // steps in play mode 3, the one that ends the transition included
  int skipping;
};

// A crossfade at the default speed: alpha 64, 128, 192, then the end.
constexpr int kDefault = 4;

const FrameCase kFrameCases[] = {
    {1, kDefault, kDefault},  {4, kDefault, kDefault},  {6, kDefault, kDefault},  {21, kDefault, kDefault},
    {28, kDefault, kDefault}, {39, kDefault, kDefault}, {44, kDefault, kDefault}, {64, kDefault, kDefault},
    {-3, kDefault, kDefault}, {999, kDefault, kDefault},
    {5, 9, 3},    // zoom values 98 .. 252 by 22 [136, 196]
    {7, 32, 32},  // rows at positions 0 .. 600 by 20
    {11, 26, 26}, {13, 35, 18}, {16, 42, 22},
    {17, 31, 31}, {18, 31, 31}, {19, 41, 41}, {20, 41, 41},
    {22, 8, 4},   // fade 32 .. 224 by 32 [85, 170, 255]
    {23, 16, 8},  {24, 16, 8},
    {25, 16, 2},  {26, 8, 2},   {27, 4, 2},
    {29, 16, 16},  // the fade alone decides: 16 .. 240 by 16 either way
    {38, 32, 16}, {40, 32, 16},
    {41, 39, 20},  // 7 [4] frames of growing blocks before the fade starts
    {42, 32, 16}, {43, 16, 4},
    {60, 16, 4},  {61, 16, 4},  {62, 32, 8},  {63, 32, 8},
};

class TransitionFrames : public TransitionTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TransitionFrames, StepsNormalAndSkipping) {
  const FrameCase& c = GetParam();
  PutRule([](int32_t x, int32_t y) { return uint8_t((x + y) & 0xFF); });
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipping" : "normal");
    Plain();
    PutLayer(3, 40, 30, Solid({1, 2, 3}), 100, 50);  // the layer the zooms take
    player->SkipOn = skip;
    Record(c.type);
    ASSERT_EQ(player->Mode, PlayTransition);
    EXPECT_EQ(player->ReturnMode, PlayRun);
    EXPECT_EQ(RunToEnd(), skip ? c.skipping : c.normal);
    EXPECT_EQ(player->Mode, PlayRun);
    // Whatever ran, the new picture is "Bg" and the screen.
    EXPECT_TRUE(SamePixels(player->Bg, player->Work));
    EXPECT_TRUE(SamePixels(player->Bg, box.ScreenUnit.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(Types, TransitionFrames, ::testing::ValuesIn(kFrameCases), [](const auto& info) {
  const int t = info.param.type;
  return t < 0 ? "Minus" + std::to_string(-t) : "Type" + std::to_string(t);
});

// Screen-effect level 1 halves the layer zooms only.
TEST_F(TransitionTest, EffectLevelOneShortensOnlyTheZooms) {
  player->SetScreenEffect(1);
  for (const auto& [type, steps] : {std::pair{23, 8}, {24, 8}, {25, 16}, {5, 9}}) {
    SCOPED_TRACE(type);
    Plain();
    PutLayer(1, 40, 30, Solid({1, 2, 3}), 100, 50);
    Record(int16_t(type));
    EXPECT_EQ(RunToEnd(), steps);
  }
}

// The zoom and the comb read the running value's sequence the way the record set it up.
TEST_F(TransitionTest, RunningValuesFollowTheSetUp) {
  Plain();
  Record(5);
  std::vector<int32_t> seen;
  while (player->Mode == PlayTransition) {
    player->TransitionStep();
    seen.push_back(player->TransValue);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{98, 120, 142, 164, 186, 208, 230, 252, 274}));

  Plain();
  PutRule([](int32_t x, int32_t) { return uint8_t(x); });
  player->SkipOn = true;
  Record(61);
  seen.clear();
  while (player->Mode == PlayTransition) {
    player->TransitionStep();
    seen.push_back(player->TransValue);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{192, 128, 64, 0}));

  Plain();
  player->SkipOn = false;
  Record(25);
  RunToEnd();
  EXPECT_EQ(player->TransValue, 255);  // a crossfade ends on its target
}

// A cut: at type 0, at screen-effect level 2 and with transitions off, for every type.
TEST_F(TransitionTest, CutShowsTheNewPictureAtOnce) {
  struct Case {
    int16_t type;
    int level;
    bool off;
  };
  for (const Case c : {Case{0, 0, false}, Case{25, 2, false}, Case{60, 0, true}, Case{23, 2, false},
                       Case{24, 0, true}, Case{5, 2, false}}) {
    SCOPED_TRACE(c.type);
    Plain();
    PutLayer(2, 40, 30, Solid({1, 2, 3}), 100, 50, 7, 9);
    player->SetScreenEffect(c.level);
    player->TransitionsOff = c.off;
    player->WindowShown = true;
    player->WindowDrawn = true;
    player->Dirty = false;
    std::vector<bool> visible;
    player->OnWindowVisibleChange = [&](bool shown) { visible.push_back(shown); };
    Record(c.type);
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_EQ(player->TransType, c.type);
    EXPECT_TRUE(player->Dirty);
    EXPECT_FALSE(player->WindowShown);
    EXPECT_FALSE(player->WindowDrawn);
    EXPECT_EQ(visible, std::vector<bool>{false});
    EXPECT_TRUE(SamePixels(player->Bg, player->Work));
    EXPECT_TRUE(SamePixels(player->Bg, box.ScreenUnit.get()));
    // Every layer is composed, the zooms' top layer at its record position too.
    EXPECT_EQ(Screen(107, 59), (Colour{1, 2, 3}));
    EXPECT_EQ(Screen(106, 59), kNew);
  }
}

TEST_F(TransitionTest, GalleryModeWaitsForAClickAfterwards) {
  player->GalleryMode = true;
  Plain();
  Record(0);
  EXPECT_EQ(player->Mode, PlayWaitClick);
  Plain();
  Record(27);
  RunToEnd();
  EXPECT_EQ(player->Mode, PlayWaitClick);
}

// The end: "Work" into "Bg" and onto the screen, a repaint pending; in a frameless layout the
// windows come back and the host hears of it.
TEST_F(TransitionTest, EndBringsTheWindowsBackInAFramelessLayout) {
  for (const bool frameless : {false, true}) {
    SCOPED_TRACE(frameless);
    Plain();
    player->Frameless = frameless;
    player->ScenarioName = "scene01";
    int states = 0;
    std::vector<std::string> files;
    player->OnWindowState = [&](TScnPlay* p) {
      EXPECT_EQ(p, player.get());
      ++states;
    };
    player->OnFileChange = [&](const std::string& name) {
      files.push_back(name);
      return 0;
    };
    player->WindowShown = true;
    Record(27);
    EXPECT_FALSE(player->WindowShown);  // taken off while the transition runs
    Steps(3);
    EXPECT_EQ(states, 0);
    player->RepaintPending = false;
    player->TransitionStep();
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_TRUE(player->RepaintPending);
    EXPECT_EQ(player->WindowShown, frameless);
    EXPECT_EQ(states, frameless ? 1 : 0);
    EXPECT_EQ(files, frameless ? std::vector<std::string>{"scene01"} : std::vector<std::string>{});
    EXPECT_TRUE(SamePixels(player->Bg, player->Work));
    EXPECT_TRUE(SamePixels(player->Bg, box.ScreenUnit.get()));
  }
}

// After '.24' the end takes the sub window away and clears the flag, and nothing else.
TEST_F(TransitionTest, ReopenFlagIsUsedOnce) {
  Plain();
  player->Frameless = true;
  player->ReopenWindowAfterTransition = true;
  int states = 0;
  player->OnWindowState = [&](TScnPlay*) { ++states; };
  Record(27);
  RunToEnd();
  EXPECT_FALSE(player->ReopenWindowAfterTransition);
  EXPECT_FALSE(player->WindowShown);
  EXPECT_EQ(states, 0);
}

// Through the interpreter and the step: the records after '~' run only in the step after the
// one that ended the transition, and the end reaches the host's repaint hook once.
TEST_F(TransitionTest, StepsDriveATransitionOneFramePerStep) {
  Plain();
  int repaints = 0;
  player->OnRepaint = [&](TScnPlay*) { ++repaints; };
  player->Running = true;
  Record(26);  // 7 frames, ends in the 8th
  for (int i = 1; i <= 7; ++i) {
    player->Step(true);
    EXPECT_EQ(player->Mode, PlayTransition) << i;
  }
  EXPECT_EQ(repaints, 0);
  player->Step(true);
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(player->RepaintPending);
}

// A type that reaches play mode 3 without its set-up (a cut at level 2, then the window fade
// of '.25' at level 0) must still end.
TEST_F(TransitionTest, TypesWithoutTheirSetUpStillEnd) {
  for (const int16_t type : {22, 29, 41}) {
    SCOPED_TRACE(type);
    TScnPlay fresh;
    fresh.AttachBox(&box);
    fresh.SetScreenEffect(2);
    uint8_t bytes[4] = {4, '~', uint8_t(type), 0};
    ScenarioRecord r;
    r.Assign(bytes, sizeof bytes);
    fresh.DoTransitionRecord(r);
    EXPECT_EQ(fresh.Mode, PlayRun);
    // What the window fade sets before it enters play mode 3.
    fresh.TransValue = 0;
    fresh.TransTarget = 255;
    fresh.TransStep = 8;
    fresh.BlendMode = 1;
    fresh.ReturnMode = PlayRun;
    fresh.Mode = PlayTransition;
    int steps = 0;
    while (fresh.Mode == PlayTransition && steps < 1000) {
      fresh.TransitionStep();
      ++steps;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(fresh.Mode, PlayRun);
  }
}

}  // namespace
