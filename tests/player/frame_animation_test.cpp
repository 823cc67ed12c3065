// Frame animations from a file written by the test writer: frames shown on "Bg" and the
// screen at their display times, once or in a loop, and damaged files refused.
#include <string>
#include <vector>

#include "layers_fixture.h"
#include "platform/bytes.h"
#include "support/fake_clock.h"
#include "support/frame_anim_writer.h"

namespace {

using testsupport::AnimFrame;
using testsupport::FrameAnimSpec;

// ファイルが見つかりません:
const std::string kNotFound = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1:";
const std::string kName = "ANIM\\test.fan";

// Palette: 0 red, 1 green, 2 blue, 3 white.
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
const std::vector<int> kGrey = {10, 10, 10};
const std::vector<std::vector<int>> kColour = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

// A 6x3 frame of one index, with the top-left pixel `corner` (255: transparent).
AnimFrame Frame(uint8_t index, uint32_t time, uint8_t corner) {
  AnimFrame f;
  f.indexes.assign(18, index);
  f.indexes[0] = corner;
  f.time = time;
  return f;
}

FrameAnimSpec Spec(std::vector<AnimFrame> frames) {
  FrameAnimSpec spec;
  spec.width = 6;
  spec.height = 3;
  spec.palette = kPalette;
  spec.frames = std::move(frames);
  return spec;
}

class FrameAnimationTest : public AttachedPlayerTest {
 protected:
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    player->Clock = &clock;
    player->Mode = PlayRun;
    player->Running = true;
    box.Fill(player->Bg, 10, 10, 10);
    box.DrawUnit(nullptr, player->Bg, 0, 0);
    player->OnPresent = [this](TScnPlay*) { ++presents; };
  }

  void Data(const std::vector<uint8_t>& file) {
    player->DataArchive = OpenArchive("data.arc", {{"ANIM", "test.fan", file}});
  }

  void Start(char letter) {
    Asm a;
    a.Dot(35, {uint8_t(letter)});
    std::vector<uint8_t> bytes = a.Data();
    for (char c : kName) bytes.push_back(uint8_t(c));
    bytes.push_back(0);
    bytes[0] = uint8_t(bytes.size());
    ScenarioRecord r;
    r.Assign(bytes.data(), bytes.size());
    player->DoDotCommand(r);
  }

  // The frame shown: the colour index at (1, 1) of the screen and "Bg", -1 for grey.
  int Shown() {
    const std::vector<int> screen = Pixel(nullptr, 1, 1);
    EXPECT_EQ(screen, Pixel(player->Bg, 1, 1));
    for (size_t i = 0; i < kColour.size(); ++i)
      if (screen == kColour[i]) return int(i);
    return screen == kGrey ? -1 : -2;
  }

  FakeClock clock{1000};
  int presents = 0;
};

TEST_F(FrameAnimationTest, PlaysOnceFrameByFrameAndEndsWithoutTheLastFrame) {
  // Frame 1 shows at the first step (time 0); frame 2's time then passes without it being shown.
  Data(testsupport::WriteFrameAnimation(Spec({Frame(0, 5, 0), Frame(1, 0, 255), Frame(2, 2, 2)})));
  Start('x');
  EXPECT_EQ(player->Mode, PlayFrameAnimation);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(player->DataArchive->Handle, -1);  // no handle stays open between frames
  EXPECT_EQ(Pixel(nullptr, 6, 1), kGrey);  // the frame lies at the top-left corner

  player->FrameAnimationStep();
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Pixel(nullptr, 0, 0), kColour[0]);  // transparent: frame 0 stays under it
  EXPECT_EQ(presents, 2);
  clock.Advance(65);
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayFrameAnimation);
  clock.Advance(1);
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(player->FrameAnimPixels.empty());
  EXPECT_EQ(player->DataArchive->Handle, -1);
}

TEST_F(FrameAnimationTest, TwoFramesShowOnlyTheFirst) {
  Data(testsupport::WriteFrameAnimation(Spec({Frame(0, 1, 0), Frame(1, 3, 1)})));
  Start('x');
  EXPECT_EQ(Shown(), 0);
  clock.Advance(98);
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayFrameAnimation);
  clock.Advance(1);
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(FrameAnimationTest, LoopsUntilTheRightClick) {
  Data(testsupport::WriteFrameAnimation(Spec({Frame(0, 1, 0), Frame(1, 1, 1), Frame(2, 1, 2), Frame(3, 1, 3)})));
  Start('L');
  std::vector<int> shown = {Shown()};
  for (int i = 0; i < 8; ++i) {
    clock.Advance(33);
    player->FrameAnimationStep();
    shown.push_back(Shown());
  }
  // Frame 0 only opens the animation; the last frame is shown next and frames 1-3 repeat.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1, 2}));

  player->MouseDown(0, 0, 5, 5);  // a left click does nothing here
  player->HandleClick();
  EXPECT_EQ(player->Mode, PlayFrameAnimation);
  player->MouseDown(1, 0, 5, 5);
  player->HandleClick();
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_TRUE(player->FrameAnimPixels.empty());
}

TEST_F(FrameAnimationTest, AMissingFileOnlyShowsTheMessage) {
  Data(testsupport::WriteFrameAnimation(Spec({Frame(0, 1, 0)})));
  player->Mode = PlayRun;
  Asm a;
  a.DotText(35, "Lnone.fan");
  ScenarioRecord r;
  r.Assign(a.Data().data(), a.Data().size());
  player->DoDotCommand(r);
  EXPECT_EQ(player->Mode, PlayRun);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kNotFound + "none.fan");
  EXPECT_EQ(Shown(), -1);
}

// A frame that cannot be found again is not decoded: the frame on the screen is shown again.
TEST_F(FrameAnimationTest, AFrameOfAnEntryGoneMissingShowsTheLastFrameAgain) {
  Data(testsupport::WriteFrameAnimation(Spec({Frame(0, 0, 0), Frame(1, 0, 1), Frame(2, 0, 2), Frame(3, 0, 3)})));
  Start('x');
  player->FrameAnimationStep();
  EXPECT_EQ(Shown(), 1);
  player->FrameAnimName = "ANIM\\gone.fan";
  player->FrameAnimationStep();  // shows frame 2, then cannot read frame 3
  EXPECT_EQ(Shown(), 2);
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayRun);
}

struct Damage {
  const char* name;
  void (*apply)(std::vector<uint8_t>& file);
  bool starts;  // the header is good: the animation runs, the bad frame is not decoded
};

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) { platform::PutU32(f.data() + at, v); }

const Damage kDamage[] = {
    {"Short", [](std::vector<uint8_t>& f) { f.resize(5000); }, false},
    {"NoFrames", [](std::vector<uint8_t>& f) { Put32(f, testsupport::kAnimCountOffset, 0); }, false},
    {"TooManyFrames", [](std::vector<uint8_t>& f) { Put32(f, testsupport::kAnimCountOffset, 257); }, false},
    {"ZeroWidth", [](std::vector<uint8_t>& f) { Put32(f, testsupport::kAnimWidthOffset, 0); }, false},
    {"NegativeHeight", [](std::vector<uint8_t>& f) { Put32(f, testsupport::kAnimHeightOffset, uint32_t(-3)); }, false},
    {"HugeWidth", [](std::vector<uint8_t>& f) { Put32(f, testsupport::kAnimWidthOffset, 0x40000000); }, false},
    {"OffsetPastEnd", [](std::vector<uint8_t>& f) { Put32(f, testsupport::AnimFrameEntry(1), 0xFFFFFFF0); }, true},
    {"SizePastEnd", [](std::vector<uint8_t>& f) { Put32(f, testsupport::AnimFrameEntry(1) + 4, 0xFFFFFFFF); }, true},
    {"SizeBeyondBuffer",
     [](std::vector<uint8_t>& f) {
       f.resize(f.size() + 4096, 0);
       Put32(f, testsupport::AnimFrameEntry(1) + 4, 4000);
     },
     true},
    {"BadMagic", [](std::vector<uint8_t>& f) { f[platform::GetU32(f.data() + testsupport::AnimFrameEntry(1))] = 'Y'; }, true},
    {"StreamTooLarge",
     [](std::vector<uint8_t>& f) {
       // The stream's own header asks for more rows than the buffer holds.
       const size_t at = platform::GetU32(f.data() + testsupport::AnimFrameEntry(1));
       platform::PutS16(f.data() + at + 6, 30000);
     },
     true},
    {"WiderThanTheScreen",
     [](std::vector<uint8_t>& f) {
       // 2000 pixels wide: frame 1's stream now decodes short, and drawing stops at the unit's edge.
       Put32(f, testsupport::kAnimWidthOffset, 2000);
     },
     true},
};

class FrameAnimationDamage : public FrameAnimationTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(FrameAnimationDamage, IsRefusedOrPlaysWithoutTheBadFrame) {
  std::vector<uint8_t> file = testsupport::WriteFrameAnimation(Spec({Frame(0, 0, 0), Frame(1, 0, 1), Frame(2, 0, 2)}));
  GetParam().apply(file);
  Data(file);
  Start('x');
  if (!GetParam().starts) {
    EXPECT_EQ(player->Mode, PlayRun);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(player->DataArchive->Handle, -1);
    return;
  }
  EXPECT_EQ(player->Mode, PlayFrameAnimation);
  EXPECT_EQ(Shown(), 0);
  player->FrameAnimationStep();
  EXPECT_EQ(Shown(), 0);  // frame 1 was not decoded: frame 0 again
  player->FrameAnimationStep();
  EXPECT_EQ(player->Mode, PlayRun);
}

INSTANTIATE_TEST_SUITE_P(Files, FrameAnimationDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
