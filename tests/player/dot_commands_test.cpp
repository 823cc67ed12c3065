// The timer sub-commands on a fake clock, preloading and releasing picture sets, hiding the windows.
#include "graphics/txtlayout.h"
#include "layers_fixture.h"
#include "resources/mbf.h"
#include "support/fake_clock.h"
#include "support/mbf_writer.h"

namespace {

// The first byte of an assembled record is its length, so exactly the first record of the
// assembler's data is taken and anything appended after it is left out.
ScenarioRecord RecordOf(const testsupport::ScenarioAssembler& a) {
  ScenarioRecord r;
  r.Assign(a.Data().data(), a.Data()[0]);
  return r;
}

class DotCommandsTest : public AttachedPlayerTest {
 protected:
  // The base set-up must run first, since it provides the player that the clock is then attached
  // to.
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    player->Clock = &clock;
  }
  FakeClock clock;
};

// The deadline counts from the timer's start, not from the wait record. In "time between counts"
// the start is 1000 and the deadline 1050; the wait begins at 1030, so two steps of 10 ms reach
// it. A deadline already behind the clock gives no wait, while one exactly equal to it still
// enters the wait mode and ends at the first step. Durations below zero or above 1000000 are
// refused.
TEST_F(DotCommandsTest, TimerWaitsFromItsStartUntilTheDeadline) {
  struct Case {
    const char* what;
    uint32_t start;
    uint32_t beforeWait;  // time spent between '.16' and '.17'
    int32_t ms;
    int steps;  // steps of 10 ms until play runs on; 0: no wait at all
  } cases[] = {
      {"plain", 1000, 0, 50, 5},
      {"time between counts", 1000, 30, 50, 2},
      {"deadline passed", 1000, 60, 50, 0},
      {"deadline now", 1000, 50, 50, 1},
      {"longest wait", 1000, 0, 1000000, 100000},
      {"beyond the longest", 1000, 0, 1000001, 0},
      {"negative", 1000, 0, -5, 0},
      {"clock wraps", 0xFFFFFFF0u, 0, 40, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.now = c.start;
    player->Mode = PlayRun;
    EXPECT_FALSE(player->DoDotCommand(RecordOf(Asm().TimerStart())));
    clock.Advance(c.beforeWait);
    EXPECT_FALSE(player->DoDotCommand(RecordOf(Asm().TimerWait(c.ms))));
    if (c.steps == 0) {
      EXPECT_EQ(player->Mode, PlayRun);
      continue;
    }
    ASSERT_EQ(player->Mode, PlayTimerWait);
    int steps = 0;
    // The limit is twice the longest case's 100000 steps, so a wait that never ends fails the
    // count below instead of hanging the test.
    while (player->Mode == PlayTimerWait && steps < 200000) {
      clock.Advance(10);
      player->TimerWaitStep();
      ++steps;
    }
    // A deadline already reached ends the wait at the first step after it.
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(player->Mode, PlayRun);
  }
}

TEST_F(DotCommandsTest, TimerWaitInAScenarioHoldsTheFollowingRecords) {
  clock.now = 500;
  Asm a;
  a.TimerStart().TimerWait(100).Flag('+', 3).Wait(0);
  Run(a);
  EXPECT_EQ(player->Mode, PlayTimerWait);
  EXPECT_EQ(player->Flags[3], 0);
  // One millisecond short of the deadline at 600, so the step must leave the flag record unread.
  clock.Advance(99);
  player->Step(false);
  EXPECT_EQ(player->Flags[3], 0);
  clock.Advance(1);
  player->Step(false);  // the deadline is reached: the records run on from the next step
  EXPECT_EQ(player->Mode, PlayRun);
  player->Step(false);
  EXPECT_EQ(player->Flags[3], 1);
}

TEST_F(DotCommandsTest, WithoutAClockOrADurationNothingWaits) {
  player->Mode = PlayRun;
  player->DoDotCommand(RecordOf(Asm().TimerStart()));
  // The timer is started and the clock is present, so only the two-byte duration can be the cause
  // of no wait.
  player->DoDotCommand(RecordOf(Asm().Dot(17, {1, 0})));  // the duration cut short
  EXPECT_EQ(player->Mode, PlayRun);
  player->Clock = nullptr;
  player->DoDotCommand(RecordOf(Asm().TimerStart()));
  player->DoDotCommand(RecordOf(Asm().TimerWait(100)));
  EXPECT_EQ(player->Mode, PlayRun);
}

class PreloadTest : public DotCommandsTest {
 protected:
  void SetUp() override {
    DotCommandsTest::SetUp();
    // One valid set with a single picture serves under two names; the third entry holds bytes that
    // do not parse as a set.
    const auto set = testsupport::WriteMBF({{"N_a", testsupport::WriteBM(Solid(2, 2, 24, 1, 2, 3))}});
    player->DataArchive = OpenArchive("data.arc", {{"Data", "Set.mbf", set},
                                                   {"", "NAMES.mbf", set},
                                                   {"", "Bad.mbf", testsupport::Bytes("not a set")}});
  }
  void Dot(uint8_t sub, const std::string& name) { player->DoDotCommand(RecordOf(Asm().DotText(sub, name))); }
};

TEST_F(PreloadTest, SetsArePreloadedOnceAndReleasedByName) {
  Dot(18, "Data\\Set.mbf");
  Dot(18, "Data\\Set.mbf");
  // The set is registered under its file name without folder or extension, and the second preload
  // adds no duplicate.
  TMBF* set = box.FindMBF("Set");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Count(), 1);
  EXPECT_EQ(box.MBFList.size(), 1u);
  EXPECT_EQ(player->PreloadedSets, (std::vector<std::string>{"Set"}));
  EXPECT_EQ(player->DataArchive->Handle, -1);

  Dot(18, "Data\\None.mbf");  // missing: the archive's message, nothing kept
  Dot(18, "Bad.mbf");         // not a set: nothing kept either
  // One message for two failed loads: the unreadable set adds none of its own.
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(box.MBFList.size(), 1u);
  EXPECT_EQ(player->PreloadedSets.size(), 1u);

  Dot(19, "Data\\Set.mbf");
  EXPECT_EQ(box.FindMBF("Set"), nullptr);
  EXPECT_TRUE(player->PreloadedSets.empty());
  Dot(19, "Data\\Set.mbf");  // released already: nothing

  Dot(18, "Data\\Set.mbf");
  Dot(18, "NAMES.mbf");
  // Stopping the scenario releases every set still preloaded, here both, with no release record.
  player->StopScenario();
  EXPECT_TRUE(box.MBFList.empty());
  EXPECT_TRUE(player->PreloadedSets.empty());
}

TEST_F(PreloadTest, PreloadedNamePlatesAreUsedUntilReleased) {
  Dot(18, "NAMES.mbf");  // no new-game reset after it: the preload itself makes them the plates
  ASSERT_NE(player->NamePlates, nullptr);
  EXPECT_EQ(player->NamePlates, box.FindMBF("NAMES"));
  player->Layout = box.NewTextLayout();
  // The layout now points at a picture owned by the set, so releasing the set must clear this
  // pointer as well as the player's, or drawing would use a freed picture.
  player->Layout->NamePlatePicture = player->NamePlates->PictureAt(0);
  Dot(19, "NAMES.mbf");
  EXPECT_EQ(player->NamePlates, nullptr);
  EXPECT_EQ(player->Layout->NamePlatePicture, nullptr);
}

TEST_F(DotCommandsTest, HideWindowsShowsTheSceneAndForgetsThePages) {
  box.Fill(player->Bg, 10, 20, 30);
  player->WindowShown = true;
  for (tagWINPAGE& page : player->State.Pages) {
    page.Flags = tagWINPAGE::kDrawn | tagWINPAGE::kPageEnded;
    page.FaceName[0] = 'f';
  }
  EXPECT_FALSE(player->DoDotCommand(RecordOf(Asm().Dot(44))));
  EXPECT_FALSE(player->WindowShown);
  EXPECT_TRUE(player->Dirty);
  for (const tagWINPAGE& page : player->State.Pages) {
    // Only the drawn flag is cleared; the page-ended flag survives, and the face name is emptied.
    EXPECT_EQ(page.Flags, tagWINPAGE::kPageEnded);
    EXPECT_EQ(page.FaceName[0], 0);
  }
  // Pixel lists the channels in the reverse order of the arguments given to Fill.
  EXPECT_EQ(Pixel(nullptr, 400, 300), (std::vector<int>{30, 20, 10}));
}

}  // namespace
