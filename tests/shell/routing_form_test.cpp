// The main window's input events reaching their receivers: the player queues presses and moves
// of the game chain, keys, releases and the wheel act at once, Alt+Enter switches the display.
#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "shell_fixture.h"
#include "support/scenario_assembler.h"

namespace {

constexpr int kLeft = 0, kRight = 1;

// Each test starts with the player stopped at a click wait, so an event can be checked at two
// moments: right after the handler returns, through the player's queue fields and Mode, and after
// the next Step, through flag 1.
class RoutingFormTest : public ShellTest {
 protected:
  // A shown window whose player waits for a click ('C' 0) in the scenario "main".
  TMainForm& Playing() {
    InstallAll();
    // This archive replaces the Zarel.scb that InstallAll wrote with name tables only, so it has
    // to be written after that call.
    testsupport::ScenarioAssembler a;
    // Flag 1 lies between two waits: it stays 0 until the first wait is passed, and the second
    // wait stops the story again before its end, so a test can go on sending events.
    a.Wait(0).Flag('+', 1).Wait(0).End();
    testsupport::WriteScenarioArchive(install + "/Zarel.scb",
                                      {{"main", a.Data()}, {"FlgTbl", {0}}, {"RegTbl", {0}}});
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    f.FMode = smGame;
    EXPECT_TRUE(f.FPlayer->StartScenario("main"));
    f.FPlayer->Step(true);
    EXPECT_EQ(f.FPlayer->Mode, PlayWaitClick);
    return f;
  }
  bool Advanced() { return form->FPlayer->Flags[1] == 1; }
};

TEST_F(RoutingFormTest, PressOfTheGameChainIsQueuedForTheNextStep) {
  TMainForm& f = Playing();
  f.FormMouseDown(kLeft, platform::ssLeft, 30, 40);
  EXPECT_TRUE(f.FPlayer->ClickQueued);
  EXPECT_EQ(f.FPlayer->PointerX, 30);
  // The handler only queued the press; the story moves on when Step takes it.
  EXPECT_FALSE(Advanced());
  f.FPlayer->Step(true);
  EXPECT_TRUE(Advanced());
}

TEST_F(RoutingFormTest, PressesInsideAFrameOrBeforeShowingAreIgnored) {
  TMainForm& f = Playing();
  f.FInFrame = true;
  f.FormMouseDown(kLeft, 0, 1, 1);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
  // The two conditions are set one at a time, so this reset makes the second press depend on
  // FNotShown alone.
  f.FInFrame = false;
  f.FNotShown = true;
  f.FormMouseDown(kLeft, 0, 1, 1);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
}

TEST_F(RoutingFormTest, AnOpenDialogTakesEveryPressAndMove) {
  TMainForm& f = Playing();
  // FMode is still smGame here: the presence of FDialog is enough to divert the events, without a
  // change of mode.
  f.FDialog = MakeOwned<TMenuMan>(f.FBox.get());
  f.FormMouseDown(kRight, 0, 5, 5);
  f.FormMouseMove(0, 6, 6);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
  EXPECT_FALSE(f.FPlayer->MoveQueued);
  EXPECT_EQ(f.FLastX, 6);  // the last position is kept all the same
}

TEST_F(RoutingFormTest, RepeatedMoveAtTheSamePlaceReachesNothing) {
  TMainForm& f = Playing();
  f.FormMouseMove(platform::ssShift, 10, 20);
  EXPECT_TRUE(f.FPlayer->MoveQueued);
  EXPECT_EQ(f.FLastShift, platform::ssShift);
  // Handling the queued move clears MoveQueued, so the next check sees only what the second event
  // does.
  f.FPlayer->HandleMove();
  // The shift state differs from the first move but the position does not, and the move is still
  // dropped: only a change of place counts, and one pixel in x is enough.
  f.FormMouseMove(0, 10, 20);
  EXPECT_FALSE(f.FPlayer->MoveQueued);
  f.FormMouseMove(0, 11, 20);
  EXPECT_TRUE(f.FPlayer->MoveQueued);
}

TEST_F(RoutingFormTest, KeysAndTheWheelActAtOnce) {
  TMainForm& f = Playing();
  uint16_t key = platform::VK_SPACE;
  f.FormKeyDown(key, 0);
  EXPECT_EQ(f.FPlayer->Mode, PlayRun);
  // Running on to the second wait gives the wheel a fresh wait to end; the asserts stop the test
  // if the story is not there.
  f.FPlayer->Step(true);
  ASSERT_TRUE(Advanced());
  ASSERT_EQ(f.FPlayer->Mode, PlayWaitClick);
  TFormEvents events(f, application);
  events.MouseWheel(-platform::kWheelDelta, 0, 1, 1);  // a notch towards the user
  EXPECT_EQ(f.FPlayer->Mode, PlayRun);
}

TEST_F(RoutingFormTest, CtrlSkipsWhileHeldAndDeactivationStopsIt) {
  TMainForm& f = Playing();
  f.FPlayer->TextRead = true;
  uint16_t key = platform::VK_CONTROL;
  f.FormKeyDown(key, platform::ssCtrl);
  EXPECT_TRUE(f.FPlayer->SkipOn);
  f.FormKeyUp(key, 0);
  EXPECT_FALSE(f.FPlayer->SkipOn);
  // Ctrl goes down again so that Deactivate has a skip to stop. A window that loses the focus may
  // never get the key's release.
  f.FormKeyDown(key, platform::ssCtrl);
  TFormEvents events(f, application);
  events.Deactivate();
  EXPECT_FALSE(f.FPlayer->SkipOn);
}

TEST_F(RoutingFormTest, AltEnterSwitchesTheDisplayOnlyUnlessAMoviePlays) {
  TMainForm& f = Playing();
  uint16_t key = platform::VK_RETURN;
  f.FBox->MoviePlaying = true;
  f.FormKeyDown(key, platform::ssAlt);
  EXPECT_TRUE(host.fullScreenCalls.empty());
  f.FBox->MoviePlaying = false;
  // Sleeps from start-up are dropped, so the list compared below holds just the one made by the
  // switch.
  clock.sleeps.clear();
  f.FormKeyDown(key, platform::ssAlt);
  EXPECT_EQ(host.fullScreenCalls, std::vector<bool>{true});
  EXPECT_TRUE(f.FFullScreen);
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{1000});
  f.FormKeyDown(key, platform::ssAlt);
  EXPECT_EQ(host.fullScreenCalls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(f.FFullScreen);
  // With Alt held Enter never reaches the story; alone it reads on.
  EXPECT_EQ(f.FPlayer->Mode, PlayWaitClick);
  // A Step is needed to show that Alt+Enter queued nothing: a queued press would leave Mode
  // unchanged until now.
  f.FPlayer->Step(true);
  EXPECT_FALSE(Advanced());
  f.FormKeyDown(key, 0);
  f.FPlayer->Step(true);
  EXPECT_TRUE(Advanced());
}

TEST_F(RoutingFormTest, SettingsScreenTakesPressesAndReleasesReachNothing) {
  TMainForm& f = Playing();
  f.FMode = smSettings;
  f.FormMouseDown(kLeft, 0, 1, 1);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
  f.FMode = smMovie;  // no movie plays: a right press ends nothing and goes nowhere
  f.FormMouseDown(kRight, 0, 1, 1);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
  EXPECT_EQ(f.FMode, smMovie);
}

}  // namespace
