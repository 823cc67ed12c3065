// The frame loop's pacing on a fake clock, the first frame and the mode dispatch.
#include "player/scnplay.h"
#include "shell/texts.h"
#include "shell_fixture.h"

class FrameLoopTest : public ShellTest {
 protected:
  // A created and shown window whose next frame takes `work` ms between its first two clock
  // reads once `reads` is set back to 0.
  TMainForm& Started() {
    InstallAll();
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    clock.beforeRead = [this] {
      if (++reads == 2) clock.now += work;  // the read after the frame's work
    };
    return f;
  }
  uint32_t work = 0;
  int reads = 0;
};

TEST_F(FrameLoopTest, NothingRunsBeforeTheWindowIsShown) {
  InstallAll();
  TMainForm& f = Construct();
  TFormEvents events(f, application);
  EXPECT_TRUE(events.Idle());  // not hooked yet: the loop waits
  f.FormCreate();
  int readsBefore = clock.reads;
  EXPECT_TRUE(events.Idle());  // hooked, but the window is not shown
  EXPECT_EQ(f.FMode, smStartUp);
  EXPECT_EQ(clock.reads, readsBefore);
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FrameLoopTest, FirstFrameLeavesStartUpForTheTitle) {
  host.desktopWidth = 1920;
  TMainForm& f = Started();
  EXPECT_EQ(f.FMode, smStartUp);
  EXPECT_FALSE(f.IdleFrame());
  EXPECT_EQ(f.FMode, smTitle);
  EXPECT_FALSE(f.FFullScreen);
  EXPECT_TRUE(host.fullScreenCalls.empty());
  EXPECT_FALSE(f.FInFrame);
}

TEST_F(FrameLoopTest, FirstFrameAppliesTheStoredFullScreen) {
  host.desktopWidth = 800;
  host.desktopHeight = 600;  // a desktop of exactly 800x600 starts and always plays full screen
  TMainForm& f = Started();
  EXPECT_EQ(f.FullScreenSetting(), 1);
  f.IdleFrame();
  EXPECT_TRUE(f.FFullScreen);
  EXPECT_EQ(host.fullScreenCalls, std::vector<bool>{true});
}

TEST_F(FrameLoopTest, FramesAreStretchedTo33Milliseconds) {
  struct Case {
    uint32_t start, work;
    std::vector<uint32_t> sleeps;
  } cases[] = {
      {1000, 0, {33}},
      {1000, 20, {13}},
      {1000, 31, {2}},
      {1000, 32, {}},  // 1 ms left: no sleep
      {1000, 33, {}},
      {1000, 120, {}},  // late: neither stretched nor shortened
      {0xFFFFFFDEu, 0, {33}},    // the deadline is the last millisecond before the wrap
      {0xFFFFFFF0u, 0, {}},      // the deadline wraps: this one frame counts as late
      {0xFFFFFFFFu, 5, {28}},    // the count wraps inside the frame: paced as usual
      {0xFFFFFFF0u, 40, {}},     // a frame that is late anyway
  };
  TMainForm& f = Started();
  f.IdleFrame();  // the start-up frame
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.work));
    clock.now = c.start;
    clock.sleeps.clear();
    reads = 0;
    work = c.work;
    EXPECT_FALSE(f.IdleFrame());
    EXPECT_EQ(clock.sleeps, c.sleeps);
    EXPECT_EQ(f.FFrameDeadline, uint32_t(c.start + 33));
  }
}

TEST_F(FrameLoopTest, EveryModeRunsAFrame) {
  TMainForm& f = Started();
  f.IdleFrame();
  for (TShellMode m : {smNone, smMovie, smTitle, smGame, smExtras, smCgViewer, smSaveLoad, smSettings, smDialog,
                       smRecollection}) {
    f.FMode = m;
    clock.sleeps.clear();
    EXPECT_FALSE(f.IdleFrame());
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{33});
    EXPECT_FALSE(f.FInFrame);
  }
  // With no movie playing, a scenario movie's mode returns to the game.
  f.FMode = smMovie;
  f.IdleFrame();
  EXPECT_EQ(f.FMode, smGame);
}

TEST_F(FrameLoopTest, RepaintShowsTheWholeScreen) {
  TMainForm& f = Started();
  TFormEvents events(f, application);
  events.Paint();
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].x, 0);
  EXPECT_EQ(screen.shown[0].y, 0);
  EXPECT_EQ(screen.shown[0].w, 800);
  EXPECT_EQ(screen.shown[0].h, 600);
  EXPECT_TRUE(screen.inside);
}

TEST_F(FrameLoopTest, WhileSkippingTheRestOfTheFrameGoesToUnanimatedSteps) {
  struct Case {
    uint32_t work, overrun;
    size_t steps;  // extra steps, one 1 ms sleep each
  } cases[] = {
      {0, 0, 32}, {20, 0, 12}, {31, 0, 1}, {32, 0, 0}, {40, 0, 0},
      {0, 1, 16},  // sleeps that last 2 ms leave room for half as many
  };
  TMainForm& f = Started();
  f.IdleFrame();
  f.FMode = smGame;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.work) + " ms of work, sleeps " + std::to_string(c.overrun) + " ms long");
    f.FPlayer->Skipping = true;  // a player that is not running keeps the flag as it is
    clock.now = 5000;
    clock.sleepOverrun = c.overrun;
    clock.sleeps.clear();
    reads = 0;
    work = c.work;
    EXPECT_FALSE(f.IdleFrame());
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(c.steps, 1));
    if (c.steps) {
      EXPECT_FALSE(f.FPlayer->Animate);  // only the first step of a frame animates
    }
  }
}

TEST_F(FrameLoopTest, ThePlayerStepsAndPresentsOnlyOnceStartedUp) {
  TMainForm& f = Started();
  auto drawAndMarkDirty = [&] {
    f.FBox->ScreenUnit->IncludeDirtyRect(10, 20, 30, 40);
    f.RequestRedraw();
  };
  drawAndMarkDirty();
  f.IdleFrame();  // the start-up frame: no player step
  EXPECT_TRUE(screen.shown.empty());
  f.FMode = smNone;
  f.IdleFrame();
  EXPECT_TRUE(screen.shown.empty());
  f.FMode = smGame;
  f.IdleFrame();
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].x, 10);
  EXPECT_EQ(screen.shown[0].y, 20);
  EXPECT_EQ(screen.shown[0].w, 30);
  EXPECT_EQ(screen.shown[0].h, 40);
  f.IdleFrame();  // nothing new drawn: nothing presented
  EXPECT_EQ(screen.shown.size(), 1u);
}
