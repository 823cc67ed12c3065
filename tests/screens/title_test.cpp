// The title screen: its build at the first start and on re-entry, the continue item following
// the quick save, and each item of its menu leading to its mode.
#include <algorithm>
#include <filesystem>

#include "platform/keys.h"
#include "resources/dibunit.h"
#include "screens_fixture.h"
#include "shell/texts.h"

namespace {

bool Has(const std::vector<std::string>& log, const std::string& call) {
  return std::find(log.begin(), log.end(), call) != log.end();
}

}  // namespace

class TitleTest : public ScreensTest {};

TEST_F(TitleTest, FirstStartWithoutTheMovieBuildsTheTitleAndPlaysTrack1) {
  InstallScreens();
  TMainForm& f = Construct();
  f.FormCreate();
  f.FormShow();
  f.IdleFrame();  // the start-up step enters the title with the opening
  EXPECT_EQ(f.FMode, smTitle);
  EXPECT_EQ(f.FSubState, 0);
  sound.Clear();
  f.IdleFrame();  // no "selka_op.mpg" anywhere: built at the next frame
  EXPECT_EQ(f.FSubState, 2);
  EXPECT_FALSE(f.FTitleMenu);
  f.IdleFrame();
  EXPECT_EQ(f.FSubState, 3);
  ASSERT_TRUE(f.FTitleMenu);
  EXPECT_FALSE(f.FTitleMenu->Locked);
  EXPECT_EQ(sound.Log("RV_PlayWSM"), std::vector<std::string>{"RV_PlayWSM(1)"});
  EXPECT_FALSE(f.FTitleMenu->IsItemEnabled(2)) << "no quick save yet";
  EXPECT_TRUE(messages.shown.empty());
  f.IdleFrame();  // idle: nothing is rebuilt
  EXPECT_EQ(sound.Log("RV_PlayWSM").size(), 1u);
}

TEST_F(TitleTest, ReEnteringKeepsTheMenuAndFollowsTheQuickSave) {
  TMainForm& f = AtTheTitle();
  TMenuMan* menu = f.FTitleMenu.get();
  f.TitleMenuSelect(3);  // the settings lock the menu; a right click closes them
  ASSERT_EQ(f.FMode, smSettings);
  f.ConfigSelect(kMenuCancelled);
  EXPECT_EQ(f.FMode, smTitle);
  EXPECT_EQ(f.FTitleMenu.get(), menu);
  Touch(install + "/Saves/Zarel20.Sav");
  sound.Clear();
  f.GoToTitle(false);
  EXPECT_EQ(f.FSubState, 2) << "no opening movie";
  EXPECT_TRUE(Has(sound.Log(), "RV_SetWSMEnabled(1)"));
  f.IdleFrame();
  EXPECT_EQ(f.FSubState, 3);
  EXPECT_EQ(f.FTitleMenu.get(), menu) << "the kept menu is not loaded again";
  EXPECT_TRUE(f.FTitleMenu->IsItemEnabled(2));
  EXPECT_FALSE(f.FTitleMenu->Locked);

  // With music off the title turns the music channel off.
  f.SoundOff() = 1;
  sound.Clear();
  f.GoToTitle(false);
  EXPECT_TRUE(Has(sound.Log(), "RV_SetWSMEnabled(0)"));
}

TEST_F(TitleTest, EachItemLeadsToItsMode) {
  struct Case {
    int index;
    TShellMode mode;
    bool menuKept;
    bool musicStopped;
  } cases[] = {
      {0, smGame, false, true},     // start: the scenario runs
      {1, smSaveLoad, true, false}, // load: the save/load screen, over the title
      {2, smTitle, true, false},    // continue without a quick save: refused, the title stays
      {3, smSettings, true, false}, // settings over the title
      {4, smExtras, false, true},   // extras: the gallery takes over
      {5, smDialog, true, false},   // exit: the question
      {9, smTitle, true, false},    // no such item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TMainForm& f = AtTheTitle();
    sound.Clear();
    messages.shown.clear();
    f.TitleMenuSelect(c.index);
    EXPECT_EQ(f.FMode, c.mode);
    EXPECT_EQ(bool(f.FTitleMenu), c.menuKept);
    EXPECT_EQ(Has(sound.Log(), "RV_StopWSM()"), c.musicStopped);
    if (c.index == 0) {
      // The music stops before the scenario starts, whose end leads back here.
      EXPECT_TRUE(f.FPlayer->Running);
      EXPECT_EQ(f.FPlayer->ScenarioName, titlescreen::kFirstScenario);
      f.IdleFrame();
      EXPECT_EQ(f.FPlayer->Flags[1], 1);
      ASSERT_TRUE(f.FPlayer->OnScenarioEnd);
      f.FPlayer->OnScenarioEnd(0);
      EXPECT_EQ(f.FMode, smTitle);
    }
    if (c.index == 2) {
      EXPECT_FALSE(f.FTitleMenu->Locked);
      EXPECT_EQ(f.FSubState, 3);
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, shelltext::kCannotLoad);
    }
    if (c.index != 4 && c.index != 1 && c.index != 2) {
      EXPECT_TRUE(messages.shown.empty()) << "every screen the title opens was found";  // no gallery or save menu here
    }
    if (c.index == 1) {
      EXPECT_TRUE(f.SavePanelOpen());
      EXPECT_EQ(f.FReturnMode, smTitle);
      EXPECT_TRUE(f.FTitleMenu->Locked);
    }
    if (c.index == 3) {
      EXPECT_TRUE(f.FSettingsOverTitle);
      EXPECT_TRUE(f.FTitleMenu->Locked);
    }
    if (c.index == 5) {
      EXPECT_EQ(f.FDialogKind, 1);
      EXPECT_TRUE(f.FDialog);
      EXPECT_TRUE(f.FTitleMenu->Locked);
    }
    form.reset();
  }
}

// The title menu reacts to the pointer by itself: a move onto the start item and a press.
TEST_F(TitleTest, APressOnTheStartItemStartsTheGame) {
  TMainForm& f = AtTheTitle();
  TFormEvents events(f, application);
  events.MouseMove(0, ButtonX(), ButtonY(0));
  events.MouseDown(0, platform::ssLeft, ButtonX(), ButtonY(0));
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_FALSE(f.FTitleMenu);
}

// The continue item through the window's presses: a quick save made in the game is loaded and
// the game resumes; an empty or damaged one is refused with a message and the title goes on.
TEST_F(TitleTest, ContinueLoadsTheQuickSaveOrLeavesTheTitleWorking) {
  struct Case {
    const char* what;
    const char* damage;  // the bytes the quick save is replaced by; null keeps the saved one
  } cases[] = {{"saved in the game", nullptr}, {"empty", ""}, {"damaged", "ZRL1 but nothing more"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMainForm& f = InTheGame();
    ASSERT_EQ(f.FPlayer->Flags[1], 1);
    f.WinMenuSelect(f.FWinMenu.get(), wcQuickSave);
    if (c.damage) std::ofstream(install + "/Saves/Zarel20.Sav", std::ios::binary | std::ios::trunc) << c.damage;
    f.GoToTitle(false);
    f.IdleFrame();
    ASSERT_EQ(f.FSubState, 3);
    ASSERT_TRUE(f.FTitleMenu->IsItemEnabled(2));
    f.FPlayer->Flags[1] = 0;  // only the load brings it back
    messages.shown.clear();
    TFormEvents events(f, application);
    events.MouseMove(0, ButtonX(), ButtonY(2));
    events.MouseDown(0, platform::ssLeft, ButtonX(), ButtonY(2));
    if (!c.damage) {
      EXPECT_EQ(f.FMode, smGame);
      EXPECT_TRUE(f.FPlayer->Running);
      EXPECT_FALSE(f.FPlayer->Suspended);
      EXPECT_EQ(f.FPlayer->Flags[1], 1);
      EXPECT_EQ(f.FPlayer->ScenarioName, titlescreen::kFirstScenario);
      EXPECT_TRUE(f.FTitleMenu->Locked);
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, shelltext::kCannotLoad);
      EXPECT_EQ(f.FMode, smTitle);
      EXPECT_EQ(f.FSubState, 3);
      EXPECT_EQ(f.FPlayer->Flags[1], 0);
      // The title still answers: its start item starts the game.
      events.MouseMove(0, ButtonX(), ButtonY(0));
      events.MouseDown(0, platform::ssLeft, ButtonX(), ButtonY(0));
      EXPECT_EQ(f.FMode, smGame);
      EXPECT_TRUE(f.FPlayer->Running);
    }
    form.reset();
  }
}

TEST_F(TitleTest, WhileTheSettingsAreOverTheTitleItsStepDoesNothing) {
  TMainForm& f = AtTheTitle();
  f.TitleMenuSelect(3);
  f.FMode = smTitle;  // even when the title's step runs, the open settings stop it
  f.FSubState = 2;
  sound.Clear();
  f.TitleStep();
  EXPECT_EQ(f.FSubState, 2);
  EXPECT_TRUE(sound.calls.empty());
}
