/*
 * Drives the player through Step with small assembled scenarios and watches modes, flags and host
 * callbacks. A step runs records until one waits, the file ends or the record limit is reached,
 * then later steps carry on from there. Suspension and a hidden window hold the records back
 * without losing the position.
 */
#include "player_fixture.h"

namespace {

// The step that runs the end record only sets the mode; the next one calls the host and suspends
// the player, which keeps a third step from reporting again.
TEST_F(PlayerTest, EndOfFileIsReportedOnceAtTheNextStep) {
  Asm a;
  a.FileEnd().End();
  Start(a);
  int ends = 0, presents = 0;
  player.OnScenarioEnd = [&](int32_t) { ++ends; };
  player.OnPresent = [&](TScnPlay*) { ++presents; };
  player.Step(true);
  EXPECT_EQ(player.Mode, PlayEnded);
  EXPECT_EQ(ends, 0);
  player.Step(true);
  EXPECT_TRUE(player.Suspended);
  EXPECT_EQ(ends, 1);
  player.Step(true);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(presents, 0);  // nothing was drawn
}

// Presenting clears Dirty, so the second step finds nothing to show.
TEST_F(PlayerTest, SuspendedPlayerPresentsOnceAndRunsNothing) {
  Asm a;
  a.Flag('+', 1).Wait(0).End();
  Start(a);
  int presents = 0, hooks = 0, repaints = 0;
  player.OnPresent = [&](TScnPlay*) { ++presents; };
  player.OnPresentHook = [&](TScnPlay*) { ++hooks; };
  player.OnRepaint = [&](TScnPlay*) { ++repaints; };
  player.SetSuspended(true);
  player.Dirty = true;
  player.Step(true);
  player.Step(true);
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(repaints, 0);
  EXPECT_FALSE(player.Dirty);
  EXPECT_EQ(player.Flags[1], 0);
}

// Only a real change from suspended to running discards the click; a redundant call must leave it
// queued.
TEST_F(PlayerTest, ResumingDropsAQueuedClick) {
  Asm a;
  a.Wait(0).End();
  Start(a);
  player.SetSuspended(true);
  player.MouseDown(0, 0, 10, 20);
  player.SetSuspended(false);
  EXPECT_FALSE(player.ClickQueued);
  player.MouseDown(0, 0, 10, 20);
  player.SetSuspended(false);  // unchanged: nothing happens
  EXPECT_TRUE(player.ClickQueued);
}

TEST_F(PlayerTest, HiddenWindowStopsTheActions) {
  Asm a;
  a.Flag('+', 1).Wait(0).End();
  Start(a);
  player.WindowHiddenByUser = true;
  player.Step(true);
  EXPECT_EQ(player.Flags[1], 0);
  player.WindowHiddenByUser = false;
  player.Step(true);
  EXPECT_EQ(player.Flags[1], 1);
}

// A loop without a waiting record ends the frame after a bounded number of records
// and goes on at the next step.
TEST_F(PlayerTest, LoopWithoutAWaitCannotHangAFrame) {
  // The second shape leaves the interpreter on every turn, so the limit has to hold across the
  // whole step, not just within one run of the interpreter.
  for (bool handBack : {false, true}) {
    SCOPED_TRACE(handBack);
    Asm a;
    a.Label("top").Register('+', 1, 1);
    if (handBack) a.Endif();  // hands back to the step on every turn
    a.Jump("top").End();
    Start(a);
    int turns = 0;
    player.OnRegisterChange = [&](int32_t) { ++turns; };
    player.Step(false);
    EXPECT_TRUE(player.Running);
    EXPECT_EQ(player.Mode, PlayRun);
    const int first = turns;
    EXPECT_GT(first, 0);
    EXPECT_LE(first, TScnPlay::kRecordsPerStep);
    player.Step(false);
    // More turns prove that the limit starts afresh with each step and the loop is not abandoned.
    EXPECT_GT(turns, first);
  }
}

// Wait(3) takes one step to start and three to count down, so the flag is set in the fifth.
TEST_F(PlayerTest, TimedWaitCountsDownInSteps) {
  Asm a;
  a.Wait(3).Flag('+', 1).Wait(0).End();
  Start(a);
  player.Step(true);  // the wait starts
  EXPECT_EQ(player.Mode, PlayTimedWait);
  player.Step(true);
  player.Step(true);
  player.Step(true);  // countdown reaches 0: the wait ends
  EXPECT_EQ(player.Flags[1], 0);
  EXPECT_EQ(player.Mode, PlayRun);
  player.Step(true);  // and the records go on at the next step
  EXPECT_EQ(player.Flags[1], 1);
}

// Levels are held to 0 through 2: -4 becomes 0 and 9 becomes 2.
TEST_F(PlayerTest, ScreenEffectLevelIsClamped) {
  for (auto [in, out] : {std::pair{-4, 0}, {0, 0}, {1, 1}, {2, 2}, {9, 2}}) {
    player.SetScreenEffect(in);
    EXPECT_EQ(player.ScreenEffect, out);
  }
}

}  // namespace
