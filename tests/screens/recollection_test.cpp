// Scene recollection: scene buttons enabled by the scenario seen table, the scene started as a
// scenario of its own, the way back to the same page at its end, and the two pages.
#include "extras_fixture.h"

namespace {

using extras::kScenePage1;
using extras::kScenePage2;
using extras::kSceneSeenPage1;
using extras::kSceneSeenPage2;

class RecollectionTest : public ExtrasTest {
 protected:
  TMainForm& OpenScreen() {
    TMainForm& f = OpenExtras();
    Click(extras::kTabRecollection);
    return f;
  }
  TMenuMan* Screen() { return form->FExtrasMenu.get(); }
  // Steps the player until the scene has handed control back, at most a few frames.
  void RunScene() {
    for (int i = 0; i < 4 && form->FMode == smRecollection; ++i) form->FPlayer->Step(true);
  }
};

TEST_F(RecollectionTest, SceneButtonsFollowTheSeenTableOfTheirPage) {
  struct Case {
    int page;
    std::string seen;
    bool one, three;
  } cases[] = {
      {1, "", false, false},
      {1, std::string(kSceneSeenPage1) + "3", false, true},
      {1, std::string(kSceneSeenPage2) + "3", false, false},  // the other page's name
      {1, std::string(kScenePage1) + "1", false, false},      // the scene itself is not the test
      {2, std::string(kSceneSeenPage2) + "1", true, false},
      {2, std::string(kSceneSeenPage1) + "1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.seen);
    TMainForm& f = OpenScreen();
    if (!c.seen.empty()) SeeScenario(c.seen);
    f.FRecollectionPage = c.page;
    f.ShowRecollectionPage();
    EXPECT_EQ(f.FExtrasScreen, 3);
    EXPECT_TRUE(Checked(Screen(), extras::kTabRecollection));
    EXPECT_EQ(Enabled(Screen(), "1"), c.one);
    EXPECT_EQ(Enabled(Screen(), "3"), c.three);
    // Names that are not numbers other than 0 are never disabled.
    for (const char* other : {"0", "deco", "NEXT", "PREV", "CG", "BGM"}) EXPECT_TRUE(Enabled(Screen(), other)) << other;
    form.reset();
  }
}

TEST_F(RecollectionTest, ASceneStartsItsScenarioAndItsEndComesBackToTheSamePage) {
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    TMainForm& f = OpenScreen();
    f.SoundOff() = sysfile::kMusicOff;
    SeeScenario(std::string(page == 2 ? kSceneSeenPage2 : kSceneSeenPage1) + "3");
    if (page == 2)
      Click("NEXT");
    else
      f.ShowRecollectionPage();
    ASSERT_EQ(f.FRecollectionPage, page);
    sound.Clear();
    Click("3");
    EXPECT_EQ(f.FMode, smRecollection);
    EXPECT_EQ(f.FPlayer->ScenarioName, std::string(page == 2 ? kScenePage2 : kScenePage1) + "3");
    EXPECT_TRUE(f.FPlayer->Running);
    ASSERT_FALSE(sound.Log("RV_SetWSMEnabled").empty());
    EXPECT_EQ(sound.Log("RV_SetWSMEnabled").front(), "RV_SetWSMEnabled(0)");
    EXPECT_NE(Screen(), nullptr);  // the page stays under the scene
    RunScene();
    EXPECT_EQ(f.FMode, smExtras);
    EXPECT_EQ(f.FExtrasScreen, 3);
    EXPECT_EQ(f.FRecollectionPage, page);
    EXPECT_FALSE(f.FPlayer->OnScenarioEnd);
    EXPECT_FALSE(f.FPlayer->Running);
    EXPECT_TRUE(Enabled(Screen(), "3"));
    form.reset();
  }
}

TEST_F(RecollectionTest, LockedScenesAndDecorationsStartNothing) {
  TMainForm& f = OpenScreen();
  for (const char* name : {"1", "deco", "0"}) {
    Click(name);
    EXPECT_EQ(f.FMode, smExtras) << name;
    EXPECT_FALSE(f.FPlayer->Running) << name;
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RecollectionTest, NextAndPrevRebuildTheirPage) {
  TMainForm& f = OpenScreen();
  struct Step {
    const char* button;
    int page;
  } steps[] = {{"PREV", 1}, {"NEXT", 2}, {"NEXT", 2}, {"PREV", 1}};
  for (const Step& s : steps) {
    Screen()->SetItemChecked(Item(Screen(), "deco"), true);  // gone when the page is built anew
    Click(s.button);
    EXPECT_EQ(f.FRecollectionPage, s.page) << s.button;
    EXPECT_FALSE(Checked(Screen(), "deco")) << s.button;
  }
  EXPECT_EQ(f.FCgPageMenu, nullptr);
}

TEST_F(RecollectionTest, TheTitleTabAndARightClickLeaveTheExtras) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right click" : "title tab");
    TMainForm& f = OpenScreen();
    if (right)
      RightClick();
    else
      Click(extras::kTabTitle);
    EXPECT_EQ(f.FMode, smTitle);
    EXPECT_EQ(f.FExtrasMenu, nullptr);
    form.reset();
  }
}

TEST_F(RecollectionTest, EnteringAgainKeepsThePage) {
  TMainForm& f = OpenScreen();
  SeeScenario(std::string(kSceneSeenPage2) + "3");  // only page 2 enables its scene 3
  Click("NEXT");
  Click("CG");
  Click(extras::kTabRecollection);
  EXPECT_EQ(f.FRecollectionPage, 2);
  EXPECT_TRUE(Enabled(Screen(), "3"));
}

}  // namespace
