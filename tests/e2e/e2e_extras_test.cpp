// The extras on the sample game: the main window on fakes, the sample game built into its install
// folder, every step taken through the window's events and idle frames. The gallery's first
// picture and the recollection's first scene start locked; once the story has passed the scene's
// mark, the scene replays and returns to the recollection, and the picture it shows opens in the
// gallery's viewer with its two variants.
#include "sample_game.h"
#include "shell/shell_fixture.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"

namespace {

class SampleExtrasTest : public ShellTest {
 protected:
  TMainForm& Start() {
    std::string error;
    EXPECT_TRUE(sample::BuildSampleGame(install, error)) << error;
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    f.IdleFrame();  // the start-up step
    f.OpenExtras(0);
    return f;
  }
  // Points at (x, y) (two moves: the first may only take the focus off the other menu) and clicks.
  void ClickAt(int x, int y) {
    form->FormMouseMove(0, x, y);
    form->FormMouseMove(0, x + 1, y);
    form->FormMouseDown(0, 0, x + 1, y);
    form->FormMouseUp(0, 0, x + 1, y);
  }
  bool Enabled(TMenuMan* menu, const std::string& name) { return menu->IsItemEnabled(menu->IndexOfItem(name)); }
};

// Places of the sample game's buttons (tools/sample_extras.cpp).
constexpr int kRecollectionTab[] = {24 + 2 * 150 + 20, 40};
constexpr int kGalleryTab[] = {24 + 20, 40};
constexpr int kFirstScene[] = {240, 200};
constexpr int kFirstThumbnail[] = {80, 220};

TEST_F(SampleExtrasTest, AReplayedSceneUnlocksItsPictureInTheGallery) {
  TMainForm& f = Start();
  ASSERT_EQ(f.FMode, smExtras);
  ASSERT_NE(f.FCgPageMenu, nullptr);
  EXPECT_FALSE(Enabled(f.FCgPageMenu.get(), "ev01,ab"));
  ClickAt(kRecollectionTab[0], kRecollectionTab[1]);
  ASSERT_EQ(f.FExtrasScreen, 3);
  EXPECT_FALSE(Enabled(f.FExtrasMenu.get(), "1"));
  ClickAt(kFirstScene[0], kFirstScene[1]);
  EXPECT_EQ(f.FMode, smExtras);  // locked: nothing starts

  // The story's first file passes the scene's mark.
  TScnPlay& p = *f.FPlayer;
  const std::string mark = sample::Sjis("＋回想A1");
  p.MarkScenarioSeen(mark, p.ScenarioIndex(mark));
  f.ShowRecollectionPage();
  ASSERT_TRUE(Enabled(f.FExtrasMenu.get(), "1"));
  ClickAt(kFirstScene[0], kFirstScene[1]);
  ASSERT_EQ(f.FMode, smRecollection);
  EXPECT_EQ(p.ScenarioName, sample::Sjis("回想A1"));

  // Play the scene: a click whenever it waits, until it hands back.
  for (int frame = 0; frame < 3000 && f.FMode == smRecollection; ++frame) {
    f.IdleFrame();
    if (p.Mode == PlayPageWait || p.Mode == PlayClickWait || p.Mode == PlayWaitClick) {
      f.FormMouseDown(0, 0, 400, 300);
      f.FormMouseUp(0, 0, 400, 300);
    }
  }
  ASSERT_EQ(f.FMode, smExtras);
  EXPECT_EQ(f.FExtrasScreen, 3);
  EXPECT_TRUE(p.IsCgSeen("EV\\ev01"));

  ClickAt(kGalleryTab[0], kGalleryTab[1]);
  ASSERT_EQ(f.FExtrasScreen, 1);
  ASSERT_TRUE(Enabled(f.FCgPageMenu.get(), "ev01,ab"));
  EXPECT_FALSE(Enabled(f.FCgPageMenu.get(), "ev02"));
  ClickAt(kFirstThumbnail[0], kFirstThumbnail[1]);
  ASSERT_EQ(f.FMode, smCgViewer);
  int shown = 1;
  while (f.FMode == smCgViewer && shown < 10) {
    f.FormMouseDown(1, 0, 400, 300);
    ++shown;
  }
  EXPECT_EQ(shown, 4);  // ev01, ev01_a, ev01_b, then back to the page
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
