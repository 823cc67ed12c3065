// Transitions run from a scenario: pictures and the rule picture "EFF" come from the picture
// archive through 'G' records, and the step drives the '~' record frame by frame.
#include <unistd.h>

#include "resources/arcload.h"
#include "support/arcg_writer.h"
#include "support/picture_writer.h"
#include "support/scenario_assembler.h"
#include "transitions_fixture.h"

namespace {

class ScenarioTransitionTest : public TransitionTest {
 protected:
  void TearDown() override {
    TransitionTest::TearDown();
    for (const std::string& p : paths) ::unlink(p.c_str());
  }

  std::string TempPath(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    paths.push_back(::testing::TempDir() + "transitions_" + std::to_string(::getpid()) + "_" + info->name() + "_" +
                    what);
    return paths.back();
  }

  std::unique_ptr<TArcLoad> Open(const std::string& path) {
    auto arc = std::make_unique<TArcLoad>(&messages);
    EXPECT_TRUE(arc->Open(path));
    return arc;
  }

  // A picture archive with "BG" (800x600, kNew) and the rules "RULE8" (8-bit, value x mod 256)
  // and "RULE24" (24-bit).
  void Pictures() {
    testsupport::PictureSpec bg;
    bg.width = 800, bg.height = 600, bg.bits = 24;
    bg.pixels.assign(size_t(testsupport::PictureStride(800, 24)) * 600, 0);
    for (size_t i = 0; i + 2 < bg.pixels.size(); i += 3)
      bg.pixels[i] = uint8_t(kNew[0]), bg.pixels[i + 1] = uint8_t(kNew[1]), bg.pixels[i + 2] = uint8_t(kNew[2]);
    testsupport::PictureSpec rule8;
    rule8.width = 800, rule8.height = 600, rule8.bits = 8;
    rule8.pixels.assign(size_t(800) * 600, 0);
    for (size_t i = 0; i < rule8.pixels.size(); ++i) rule8.pixels[i] = uint8_t(i % 800);
    testsupport::PictureSpec rule24 = bg;
    const std::string path = TempPath("pictures.bmx");
    ASSERT_TRUE(testsupport::WriteBytes(path, testsupport::BuildArcg({{"", "BG", testsupport::WriteBM(bg)},
                                                                     {"", "RULE8", testsupport::WriteBM(rule8)},
                                                                     {"", "RULE24", testsupport::WriteBM(rule24)}})));
    player->PictureArchive = Open(path);
  }

  void Start(const testsupport::ScenarioAssembler& a) {
    const std::string path = TempPath("scenario.scb");
    ASSERT_TRUE(testsupport::WriteScenarioArchive(path, {{"main", a.Data()}}));
    player->ScenarioArchive = Open(path);
    ASSERT_TRUE(player->StartScenario("main"));
    OldScreen(Solid(kOld));
  }

  std::vector<std::string> paths;
};

// The '~' record ends the step; each following step draws one frame; the records after it run
// in the step after the one that ended it.
TEST_F(ScenarioTransitionTest, RuleWipeFromTheScenario) {
  Pictures();
  testsupport::ScenarioAssembler a;
  a.Layer(0, 0, 0, "BG").Layer(10, 0, 0, "RULE8").Transition(60).Flag('+', 5).Wait(0).End();
  Start(a);
  player->Step(true);
  ASSERT_EQ(player->Mode, PlayTransition);
  ASSERT_NE(player->RuleMask, nullptr);
  EXPECT_EQ(player->RuleMask->Name, "EFF");
  EXPECT_EQ(player->RuleMask->BitCount(), 8);
  EXPECT_EQ(Screen(0, 0), kOld);
  player->Step(true);  // threshold 16
  EXPECT_EQ(Screen(15, 300), kNew);
  EXPECT_EQ(Screen(16, 300), kOld);
  for (int i = 2; i <= 15; ++i) player->Step(true);
  EXPECT_EQ(player->Mode, PlayTransition);
  EXPECT_EQ(Screen(239, 300), kNew);  // threshold 240
  EXPECT_EQ(Screen(240, 300), kOld);
  player->Step(true);
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Screen(255, 300), kNew);
  EXPECT_EQ(player->Flags[5], 0);
  player->Step(true);
  EXPECT_EQ(player->Flags[5], 1);
  EXPECT_EQ(player->Mode, PlayWaitClick);
}

// A rule picture that is not 8-bit orders nothing: the old screen stays until the end, which
// shows the new picture as usual.
TEST_F(ScenarioTransitionTest, RuleThatIsNotEightBitShowsTheNewPictureAtTheEnd) {
  Pictures();
  testsupport::ScenarioAssembler a;
  a.Layer(0, 0, 0, "BG").Layer(10, 0, 0, "RULE24").Transition(63).Wait(0).End();
  Start(a);
  player->Step(true);
  ASSERT_EQ(player->Mode, PlayTransition);
  for (int i = 1; i <= 31; ++i) {
    player->Step(true);
    ASSERT_EQ(Screen(400, 300), kOld) << i;
  }
  player->Step(true);
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Screen(400, 300), kNew);
}

// A rule picture missing from the archive: the messages, no rule, and the transition ends in
// its first frame with the new picture.
TEST_F(ScenarioTransitionTest, MissingRulePicture) {
  Pictures();
  testsupport::ScenarioAssembler a;
  a.Layer(0, 0, 0, "BG").Layer(10, 0, 0, "NORULE").Transition(62).Wait(0).End();
  Start(a);
  player->Step(true);
  EXPECT_FALSE(messages.shown.empty());
  EXPECT_EQ(player->RuleMask, nullptr);
  ASSERT_EQ(player->Mode, PlayTransition);
  player->Step(true);
  EXPECT_EQ(player->Mode, PlayRun);
  EXPECT_EQ(Screen(400, 300), kNew);
}

}  // namespace
