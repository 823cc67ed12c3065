// Screen effects, the strip reveal and the window fade, frame by frame on made-up pictures.
#include <memory>
#include <vector>

#include "player/choices.h"
#include "resources/mbf.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"
#include "transitions_fixture.h"

namespace {

// Every pixel of an 800x600 picture different enough to tell where it came from.
TransitionTest::Colour Coded(int32_t x, int32_t y) { return {x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)}; }

class EffectTest : public TransitionTest {
 protected:
  void Effect(int16_t number) {
    uint8_t bytes[4] = {4, '*', uint8_t(number & 0xFF), uint8_t((number >> 8) & 0xFF)};
    ScenarioRecord r;
    r.Assign(bytes, sizeof bytes);
    player->DoEffectRecord(r);
  }
  // Runs effect steps until the effect ends; the number of steps, the ending one included.
  int RunEffect(int limit = 1000) {
    int steps = 0;
    while (player->Mode == PlayEffect && steps < limit) {
      player->EffectStep();
      ++steps;
    }
    return steps;
  }
};

struct EffectCase {
  int16_t number;
  int steps;
  TransitionTest::Colour (*screen)(int32_t x, int32_t y);  // the screen at the end
  bool bgInverted;
};

const EffectCase kEffects[] = {
    {0, 7, Coded, false},
    {1, 1, [](int32_t x, int32_t y) -> TransitionTest::Colour {
       const auto c = Coded(x, y);
       return {255 - c[0], 255 - c[1], 255 - c[2]};
     }, true},
    {2, 1, Coded, false},
    {3, 1, [](int32_t, int32_t) -> TransitionTest::Colour { return {255, 255, 255}; }, false},
    {4, 1, [](int32_t, int32_t) -> TransitionTest::Colour { return {0, 0, 255}; }, false},
    {5, 1, [](int32_t, int32_t) -> TransitionTest::Colour { return {255, 0, 0}; }, false},
    {6, 31, Coded, false},
    {7, 1, [](int32_t, int32_t) -> TransitionTest::Colour { return {1, 2, 3}; }, false},  // unknown: draws nothing
    {-1, 1, [](int32_t, int32_t) -> TransitionTest::Colour { return {1, 2, 3}; }, false},
};

class EffectCases : public EffectTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectCases, RunTheirFramesAndLeaveTheScreen) {
  const EffectCase& c = GetParam();
  PaintUnit(player->Bg, Coded);
  PaintUnit(box.ScreenUnit.get(), Solid({1, 2, 3}));
  PaintUnit(player->Work, Coded);
  player->WindowShown = true;
  player->WindowDrawn = true;
  player->State.Pages[0].Flags = tagWINPAGE::kDrawn | tagWINPAGE::kPageEnded;
  std::vector<bool> visible;
  player->OnWindowVisibleChange = [&](bool v) { visible.push_back(v); };
  player->Mode = PlayRun;
  Effect(c.number);
  EXPECT_EQ(player->Mode, PlayEffect);
  EXPECT_EQ(player->ReturnMode, PlayRun);
  EXPECT_FALSE(player->WindowShown);
  EXPECT_FALSE(player->WindowDrawn);
  EXPECT_EQ(player->State.Pages[0].Flags, tagWINPAGE::kPageEnded);
  EXPECT_EQ(visible, std::vector<bool>{false});

  box.ScreenUnit->ResetDirtyRect();
  EXPECT_EQ(RunEffect(), c.steps);
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_FALSE(player->WindowShown);
  EXPECT_EQ(visible, (std::vector<bool>{false, false}));
  EXPECT_TRUE(player->Dirty);
  for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}, {17, 580}}) {
    ASSERT_EQ(Screen(x, y), c.screen(x, y)) << x << "," << y;
    const auto old = Coded(x, y);
    const Colour bg = c.bgInverted ? Colour{255 - old[0], 255 - old[1], 255 - old[2]} : old;
    ASSERT_EQ(Pixel(player->Bg, x, y), bg) << x << "," << y;
  }
  if (c.number >= 0 && c.number <= 6) {
    const tagDIRTYRECT d = box.ScreenUnit->DirtyRect;
    EXPECT_EQ(d.minX, 0);
    EXPECT_EQ(d.minY, 0);
    EXPECT_EQ(d.maxX, 799);
    EXPECT_EQ(d.maxY, 599);
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectCases, ::testing::ValuesIn(kEffects), [](const auto& info) {
  return info.param.number < 0 ? std::string("Minus1") : "Effect" + std::to_string(info.param.number);
});

// The shake stretches a rectangle 16 pixels smaller than "Bg", moved by each frame's offsets.
TEST_F(EffectTest, ShakeFramesStretchTheOffsetRectangle) {
  PaintUnit(player->Bg, Coded);
  Effect(0);
  const int offsets[6][2] = {{-2, -8}, {0, 8}, {2, -4}, {0, 4}, {-2, -2}, {0, 2}};
  for (int frame = 0; frame < 6; ++frame) {
    player->EffectStep();
    ASSERT_EQ(player->Mode, PlayEffect);
    const int32_t sx = 8 + offsets[frame][0], sy = 8 + offsets[frame][1];
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}, {123, 456}})
      ASSERT_EQ(Screen(x, y), Coded(sx + x * 784 / 800, sy + y * 584 / 600)) << frame << ": " << x << "," << y;
  }
  player->EffectStep();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_TRUE(SamePixels(box.ScreenUnit.get(), player->Bg));
}

// The mosaic pulse: block sizes 1, 2 ... 15, 16, 15 ... 2 in frames 1 to 30, "Bg" in the 31st.
TEST_F(EffectTest, MosaicPulseFramesAtChosenBlockSizes) {
  PaintUnit(player->Bg, Coded);
  PaintUnit(player->Work, Solid({7, 7, 7}));
  TDIBUnit* want = box.CreateUnit(800, 600, "want");
  Effect(6);
  const struct {
    int frame, size;
  } kFrames[] = {{1, 1}, {2, 2}, {5, 5}, {15, 15}, {16, 16}, {17, 15}, {29, 3}, {30, 2}};
  int done = 0;
  for (const auto& f : kFrames) {
    while (done < f.frame) {
      player->EffectStep();
      ++done;
    }
    ASSERT_EQ(player->Mode, PlayEffect) << f.frame;
    if (f.size == 1) {
      // Block size 1 leaves "Work" as it was, and that is what the screen shows.
      EXPECT_EQ(Screen(3, 3), (Colour{7, 7, 7}));
      continue;
    }
    box.Mosaic(want, player->Bg, f.size);
    EXPECT_TRUE(SamePixels(player->Work, want)) << f.frame;
    EXPECT_TRUE(SamePixels(box.ScreenUnit.get(), want)) << f.frame;
  }
  player->EffectStep();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_TRUE(SamePixels(box.ScreenUnit.get(), player->Bg));
  box.Mosaic(want, player->Bg, 2);
  EXPECT_TRUE(SamePixels(player->Work, want));  // "Work" keeps the last mosaic
}

TEST_F(EffectTest, AFlashThenTheBackgroundAndNegativeTwice) {
  PaintUnit(player->Bg, Coded);
  Effect(3);
  EXPECT_EQ(RunEffect(), 1);
  EXPECT_EQ(Screen(10, 10), (Colour{255, 255, 255}));
  Effect(2);
  EXPECT_EQ(RunEffect(), 1);
  EXPECT_EQ(Screen(10, 10), Coded(10, 10));

  Effect(1);
  RunEffect();
  EXPECT_EQ(Screen(10, 10), (Colour{245, 245, 255}));
  Effect(1);
  RunEffect();
  EXPECT_EQ(Screen(10, 10), Coded(10, 10));
  EXPECT_EQ(Pixel(player->Bg, 10, 10), Coded(10, 10));
}

// The pointer rested on a button while the effect ran: the end of the effect focuses it.
TEST_F(EffectTest, EffectsGoBackToTheReturnModeAndTestTheHover) {
  PaintUnit(player->Bg, Coded);
  player->ButtonList.emplace_back(new tagSBUTTON());
  tagSBUTTON& b = *player->ButtonList.back();
  b.Kind = ButtonPicture;
  b.Left = 100, b.Top = 100, b.Right = 200, b.Bottom = 150;
  player->Mode = PlayRun;
  Effect(2);
  player->ReturnMode = PlayChoice;
  player->MouseMove(0, 150, 120);
  player->HoverTest(150, 120);  // a hover during the effect finds nothing
  EXPECT_EQ(player->FocusedButton, nullptr);
  player->EffectStep();
  EXPECT_EQ(player->Mode, PlayChoice);
  EXPECT_EQ(player->FocusedButton, &b);
}

// A picture set "SET" held by the compositor with the pictures given.
class RevealTest : public TransitionTest {
 protected:
  TMBF* Set(const std::vector<testsupport::MbfPicture>& pictures) {
    return box.AddMBF("", balwriter::HandleFromBytes(testsupport::WriteMBF(pictures)), "SET");
  }
  static std::vector<uint8_t> Picture(int32_t w, int32_t h, int16_t x, int16_t y) {
    testsupport::PictureSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = 24;
    spec.x = x;
    spec.y = y;
    const int32_t stride = testsupport::PictureStride(w, 24);
    spec.pixels.assign(size_t(stride) * size_t(h), 0);
    for (int32_t r = 0; r < h; ++r)
      for (int32_t i = 0; i < w; ++i) {
        uint8_t* p = spec.pixels.data() + size_t(r) * size_t(stride) + size_t(i) * 3;
        p[0] = uint8_t(200), p[1] = uint8_t(150), p[2] = uint8_t(100);
      }
    return testsupport::WriteBM(spec);
  }
  void Reveal(const std::string& name) {
    player->RevealSet = "SET";
    player->RevealName = name;
    player->RevealPos = 0;
    player->RevealKind = 'H';
    player->ReturnMode = PlayRun;
    player->Mode = PlayReveal;
  }
  int RunReveal(int limit = 1000) {
    int steps = 0;
    while (player->Mode == PlayReveal && steps < limit) {
      player->RevealStep();
      ++steps;
    }
    return steps;
  }
};

// Which columns of the screen show the picture after the first frames, in a comb of strips.
TEST_F(RevealTest, StripsFollowTheCombFrameByFrame) {
  OldScreen(Solid(kOld));
  Set({{"wide", Picture(800, 600, 0, 0)}});
  Reveal("wide");
  auto shown = [&](int32_t x) { return Screen(x, 300) == kNew; };

  player->RevealStep();
  // Frame 1: strip k covers columns 16k to 16k + 15 - k.
  for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(shown(x), x < 240 && x % 16 < 16 - x / 16) << x;
  EXPECT_EQ(Screen(15, 0), kNew);
  EXPECT_EQ(Screen(15, 599), kNew);
  player->RevealStep();
  // Frame 2: columns below 16 stay, then strip k from 16 + 16k, 16 - k wide.
  for (int32_t x = 0; x < 300; ++x) {
    const bool first = x < 240 && x % 16 < 16 - x / 16;
    const bool second = x >= 16 && x < 256 && (x - 16) % 16 < 16 - (x - 16) / 16;
    ASSERT_EQ(shown(x), first || second) << x;
  }

  // 800 pixels: 50 drawing frames, the end in the 51st; then the whole picture is shown.
  EXPECT_EQ(RunReveal() + 2, 51);
  EXPECT_EQ(player->Mode, PlayRun);
  for (int32_t x = 0; x < 800; ++x) ASSERT_TRUE(shown(x)) << x;
  EXPECT_EQ(player->State.PartCount, 0);
}

TEST_F(RevealTest, AReducedPictureRevealsAtItsOwnPosition) {
  OldScreen(Solid(kOld));
  Set({{"small", Picture(100, 40, 50, 20)}});
  Reveal("small");
  player->ReturnMode = PlayWaitClick;
  EXPECT_EQ(RunReveal(), 8);  // ceil(100 / 16) frames and the one that ends
  EXPECT_EQ(player->Mode, PlayWaitClick);
  EXPECT_EQ(Screen(49, 20), kOld);
  EXPECT_EQ(Screen(50, 20), kNew);
  EXPECT_EQ(Screen(149, 59), kNew);
  EXPECT_EQ(Screen(150, 59), kOld);
  EXPECT_EQ(Screen(100, 60), kOld);

  // A picture that is not there, or another kind, ends the reveal in play mode 1.
  Reveal("none");
  EXPECT_EQ(RunReveal(), 1);
  EXPECT_EQ(player->Mode, PlayRun);
  Reveal("small");
  player->RevealKind = 'V';
  player->ReturnMode = PlayWaitClick;
  EXPECT_EQ(RunReveal(), 1);
  EXPECT_EQ(player->Mode, PlayRun);
}

// '.25': the screen with the window changes into "Work" by the current transition's step.
TEST_F(EffectTest, WindowFadeRunsTheCurrentTransitionAtTheLevelsSpeed) {
  const struct {
    int32_t level;
    int frames;
  } kCases[] = {{0, 32}, {1, 4}};
  for (const auto& c : kCases) {
    OldScreen(Solid(kOld));
    PaintUnit(player->Work, Solid(kNew));
    player->TransType = 1;  // a crossfade
    player->SetScreenEffect(c.level);
    player->WindowShown = true;
    player->WindowFadeOff();
    EXPECT_EQ(player->Mode, PlayTransition);
    EXPECT_FALSE(player->WindowShown);
    EXPECT_EQ(player->BlendMode, 1);
    player->TransitionStep();
    // Every other pixel is blended.
    EXPECT_NE(Screen(0, 0), Screen(1, 0));
    EXPECT_EQ(RunToEnd() + 1, c.frames) << c.level;
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_EQ(Screen(0, 0), kNew);
    EXPECT_EQ(Screen(1, 0), kNew);
    EXPECT_EQ(Pixel(player->Bg, 1, 0), kNew);
  }
}

TEST_F(EffectTest, WindowFadeIsACutAtLevel2OrWithTransitionsOff) {
  for (int variant = 0; variant < 2; ++variant) {
    OldScreen(Solid(kOld));
    PaintUnit(player->Work, Solid(kNew));
    player->SetScreenEffect(variant == 0 ? 2 : 0);
    player->TransitionsOff = variant == 1;
    player->ReopenWindowAfterTransition = true;
    player->WindowShown = true;
    player->Mode = PlayWaitClick;
    player->WindowFadeOff();
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_FALSE(player->WindowShown);
    EXPECT_FALSE(player->ReopenWindowAfterTransition);
    EXPECT_EQ(Screen(5, 5), kNew);
    EXPECT_EQ(Pixel(player->Bg, 5, 5), kNew);
  }
}

}  // namespace
