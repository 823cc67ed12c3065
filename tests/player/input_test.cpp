// Pointer and key input of the player: the press queue, what each button and key does in each
// state, Ctrl skipping and the wheel.
#include "waits_fixture.h"

namespace {

// Button numbers as MouseDown takes them.
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;
// Windows virtual-key codes, as KeyDown and KeyUp take them.
constexpr uint16_t kReturn = 0x0D, kControl = 0x11, kSpace = 0x20, kDown = 0x28;

class InputTest : public WaitsTest {
 protected:
  // A click wait ('C' 0) in the first window layout, with a flag set behind it.
  void Waiting() {
    // Flag 1 is set only once the first wait is passed. The second wait then stops the player
    // again, so the scenario is still running when the test looks.
    Asm a;
    a.Wait(0).Flag('+', 1).Wait(0).End();
    Begin(a);
    // Layout 0 is the one whose window a right press can hide, so tests of hiding depend on this
    // index and on the window being shown.
    player.CurrentPage->LayoutIndex = 0;
    player.WindowShown = true;
    player.WindowDrawn = true;
    player.Step(true);
    ASSERT_EQ(player.Mode, PlayWaitClick);
  }
  bool Advanced() const { return player.Flags[1] == 1; }
  // The step both handles the queued press and runs the records behind the wait, so Advanced() is
  // up to date afterwards. Tests that call HandleClick instead look at the mode, with no step in
  // between.
  void Press(int button) {
    player.MouseDown(button, 0, 30, 40);
    player.Step(true);
  }
};

TEST_F(InputTest, PressesWaitForTheStepAndOnlyTheLastCounts) {
  Waiting();
  // The middle press replaces this left press in the queue, and a middle press does nothing, so
  // the wait holds. The second half swaps the order and the wait ends.
  player.MouseDown(kLeft, 0, 1, 2);
  EXPECT_FALSE(Advanced());
  player.MouseDown(kMiddle, 0, 3, 4);
  player.MouseMove(0, 5, 6);  // the press is handled where the pointer is now
  EXPECT_EQ(player.PointerX, 5);
  player.Step(true);
  EXPECT_FALSE(Advanced());
  EXPECT_FALSE(player.ClickQueued);
  EXPECT_FALSE(player.MoveQueued);

  player.MouseDown(kMiddle, 0, 1, 2);
  player.MouseDown(kLeft, 0, 1, 2);
  player.Step(true);
  EXPECT_TRUE(Advanced());
}

TEST_F(InputTest, FirstPressAfterALoadIsSwallowed) {
  Waiting();
  // Set by hand in place of a real load. The flag is used up by one press, so the second press
  // acts as usual.
  player.SwallowNextPress = true;
  Press(kLeft);
  EXPECT_FALSE(Advanced());
  EXPECT_FALSE(player.SwallowNextPress);
  Press(kLeft);
  EXPECT_TRUE(Advanced());
}

TEST_F(InputTest, RightPressWhileSkippingOnlyStopsSkipping) {
  Waiting();
  player.SetSkip(true);
  player.MouseDown(kRight, 0, 1, 1);
  // Stopping the skip uses up the press: the window stays, although a right press in this layout
  // would otherwise hide it.
  player.HandleClick();
  EXPECT_FALSE(player.SkipOn);
  EXPECT_FALSE(player.WindowHiddenByUser);
  EXPECT_TRUE(player.WindowShown);
}

TEST_F(InputTest, RightPressHidesTheFirstLayoutsWindowButNotInAChoice) {
  Waiting();
  // Each of the next three presses meets one obstacle, namely a choice, another layout or gallery
  // mode, and each obstacle is removed before the next is set. The fourth press meets none and
  // hides the window.
  player.Mode = PlayChoice;
  Press(kRight);
  EXPECT_FALSE(player.WindowHiddenByUser);
  player.Mode = PlayWaitClick;
  player.CurrentPage->LayoutIndex = 1;  // another layout's window stays
  Press(kRight);
  EXPECT_FALSE(player.WindowHiddenByUser);
  player.CurrentPage->LayoutIndex = 0;
  player.GalleryMode = true;
  Press(kRight);
  EXPECT_FALSE(player.WindowHiddenByUser);
  player.GalleryMode = false;
  Press(kRight);
  EXPECT_TRUE(player.WindowHiddenByUser);
  EXPECT_FALSE(Advanced());
  // A left press only shows it again; the next one advances.
  Press(kLeft);
  EXPECT_FALSE(player.WindowHiddenByUser);
  EXPECT_FALSE(Advanced());
  Press(kLeft);
  EXPECT_TRUE(Advanced());
}

TEST_F(InputTest, MiddlePressDoesNothing) {
  Waiting();
  Press(kMiddle);
  EXPECT_FALSE(Advanced());
  EXPECT_FALSE(player.WindowHiddenByUser);
}

TEST_F(InputTest, PressesDoNothingInTransitionsEffectsOrSuspended) {
  Waiting();
  for (int32_t mode : {int32_t(PlayTransition), int32_t(PlayEffect)}) {
    player.Mode = mode;
    player.MouseDown(kLeft, 0, 1, 1);
    player.HandleClick();
    EXPECT_EQ(player.Mode, mode);
  }
  player.Mode = PlayWaitClick;
  // The mode is back to the click wait that a left press would normally end, so only the
  // suspension can hold this press back.
  player.Suspended = true;
  player.MouseDown(kLeft, 0, 1, 1);
  player.HandleClick();
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

TEST_F(InputTest, RightPressEndsAFrameAnimation) {
  Waiting();
  player.Mode = PlayFrameAnimation;
  player.MouseDown(kLeft, 0, 1, 1);
  player.HandleClick();
  EXPECT_EQ(player.Mode, PlayFrameAnimation);
  player.MouseDown(kRight, 0, 1, 1);
  player.HandleClick();
  // The player goes on running instead of returning to the click wait it was in before.
  EXPECT_EQ(player.Mode, PlayRun);
}

TEST_F(InputTest, EnterAndSpaceAdvanceUnlessTheWindowIsHidden) {
  Waiting();
  player.WindowHiddenByUser = true;
  player.KeyDown(kReturn, 0);
  EXPECT_EQ(player.Mode, PlayWaitClick);
  player.WindowHiddenByUser = false;
  player.KeyDown('A', 0);
  EXPECT_EQ(player.Mode, PlayWaitClick);
  player.Suspended = true;  // keys act also on a suspended player
  player.KeyDown(kSpace, 0);
  EXPECT_EQ(player.Mode, PlayRun);
  player.Mode = PlayWaitClick;
  // The player is still suspended here, but the key before this acted all the same, so it is the
  // open backlog that blocks Enter.
  player.BacklogOpen = true;
  player.KeyDown(kReturn, 0);
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

TEST_F(InputTest, InAChoiceOnlyTheChoiceKeysAct) {
  Waiting();
  player.Mode = PlayChoice;
  // The scenario offers no choice to pick, so none of these keys may leave the mode, not even
  // Enter and Space, which end a click wait.
  for (uint16_t key : {kSpace, kReturn, kDown, uint16_t(0x26), uint16_t(0x60)}) {
    player.KeyDown(key, 0);
    EXPECT_EQ(player.Mode, PlayChoice) << key;
  }
}

TEST_F(InputTest, CtrlInAClickWaitAdvancesOnceThenSkipsUntilReleased) {
  Waiting();
  player.TextRead = true;
  // PlayClickWait is not the PlayWaitClick that Wait(0) sets. Ctrl ends the former at once, but
  // only turns skipping on in the latter.
  player.Mode = PlayClickWait;
  player.KeyDown(kControl, 0);
  EXPECT_TRUE(player.SkipOn);
  EXPECT_EQ(player.Mode, PlayRun);
  player.Step(true);
  EXPECT_TRUE(Advanced());
  player.KeyUp(kControl, 0);
  EXPECT_FALSE(player.SkipOn);
}

TEST_F(InputTest, CtrlOnUnreadTextWithReadOnlySkipStillAdvancesTheWait) {
  Waiting();
  player.SkipReadOnly = true;
  player.StartupLatch = true;
  // With read-only skipping, unread text keeps Ctrl from turning skipping on, yet the key still
  // ends each of these three waits.
  player.TextRead = false;
  for (int32_t mode : {int32_t(PlayClickWait), int32_t(PlayPageWait), int32_t(PlayCornerWait)}) {
    player.Mode = mode;
    player.KeyDown(kControl, 0);
    EXPECT_FALSE(player.SkipOn);
    EXPECT_EQ(player.Mode, PlayRun) << mode;
  }
  // Other modes are left alone, and with the window hidden Ctrl does nothing.
  player.Mode = PlayWaitClick;
  // Read text would allow skipping, so the hidden window is the only thing left that can stop
  // Ctrl.
  player.TextRead = true;
  player.WindowHiddenByUser = true;
  player.KeyDown(kControl, 0);
  EXPECT_FALSE(player.SkipOn);
  player.WindowHiddenByUser = false;
  player.KeyDown(kControl, 0);
  EXPECT_TRUE(player.SkipOn);
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

TEST_F(InputTest, WheelDownAdvancesAtOnce) {
  Waiting();
  // Unlike the keys, the wheel does nothing on a suspended player.
  player.Suspended = true;
  player.WheelDown();
  EXPECT_EQ(player.Mode, PlayWaitClick);
  player.Suspended = false;
  player.WindowHiddenByUser = true;
  player.WheelDown();
  EXPECT_EQ(player.Mode, PlayWaitClick);
  player.WindowHiddenByUser = false;
  player.WheelUp();
  EXPECT_EQ(player.Mode, PlayWaitClick);
  player.WheelDown();
  EXPECT_EQ(player.Mode, PlayRun);  // not queued
}

TEST_F(InputTest, LinkWordTakesTheLeftPress) {
  Waiting();
  LINKWORDS word;
  word.Text = "\x8c\xea";  // 語
  // The player holds a plain pointer to this local word, so it is reset at the end of the test,
  // before the word goes away.
  player.HoveredLinkWord = &word;
  std::string clicked;
  Press(kLeft);
  EXPECT_FALSE(Advanced());  // the host leaves the slot unset: nothing happens
  player.OnLinkWordClick = [&](const std::string& w) { clicked = w; };
  Press(kLeft);
  EXPECT_EQ(clicked, word.Text);
  EXPECT_FALSE(Advanced());
  player.HoveredLinkWord = nullptr;
}

TEST_F(InputTest, NothingActsWithoutARunningScenario) {
  player.MouseDown(kLeft, 0, 1, 1);
  player.HandleClick();
  EXPECT_FALSE(player.ClickQueued);
  player.KeyDown(kReturn, 0);
  player.WheelDown();
  // No scenario was started, so this is the mode the player began with, not a wait it reached.
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

}  // namespace
