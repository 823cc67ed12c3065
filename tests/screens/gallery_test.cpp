// The picture gallery: thumbnails enabled by the seen table and covered when unseen, the page
// buttons, the viewer's steps through a picture and its variants, and the ways out.
#include "extras_fixture.h"

namespace {

using extras::kTabTitle;

class GalleryTest : public ExtrasTest {
 protected:
  TMenuMan* Page() { return form->FCgPageMenu.get(); }
  TMenuMan* Frame() { return form->FExtrasMenu.get(); }
};

TEST_F(GalleryTest, OpensOnTheFirstPageWithTheTabAndPageMarked) {
  TMainForm& f = OpenExtras();
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_EQ(f.FExtrasScreen, 1);
  ASSERT_NE(Frame(), nullptr);
  ASSERT_NE(Page(), nullptr);
  EXPECT_TRUE(Checked(Frame(), "CG"));
  EXPECT_TRUE(Checked(Frame(), "P1"));
  EXPECT_FALSE(Checked(Frame(), "P2"));
  EXPECT_TRUE(Frame()->RightClickCancel && Page()->RightClickCancel);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(f.FPlayer->Dirty);
}

TEST_F(GalleryTest, ThumbnailsFollowTheSeenTable) {
  struct Case {
    std::vector<std::string> seen;
    bool ev05, ev07;
  } cases[] = {
      {{}, false, false},
      {{"ev05"}, true, false},
      {{"ev05_b"}, true, false},  // a variant seen is enough
      {{"ev07"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen.empty() ? "nothing" : c.seen[0]);
    OpenExtras();
    for (const std::string& name : c.seen) SeeCg(name);
    form->ShowCgPage();
    EXPECT_EQ(Enabled(Page(), "ev05,ab"), c.ev05);
    EXPECT_EQ(Enabled(Page(), "ev07"), c.ev07);
    EXPECT_FALSE(Enabled(Page(), "ev09"));
    EXPECT_TRUE(Enabled(Page(), "deco"));  // not a thumbnail
    // The cover lies over the unseen thumbnails (they have no D picture of their own here) and
    // the N picture shows on the seen ones.
    EXPECT_EQ(ScreenBlue(205, 205), c.ev07 ? 200 : 0);
    EXPECT_EQ(ScreenBlue(305, 205), 0);
    EXPECT_EQ(ScreenBlue(405, 205), 200);
    form.reset();
  }
}

TEST_F(GalleryTest, AnUnseenThumbnailCannotBeChosen) {
  TMainForm& f = OpenExtras();
  Click("ev09");
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_TRUE(f.FViewerList->empty());
}

TEST_F(GalleryTest, TheViewerShowsThePictureAndEachVariantThenReturns) {
  TMainForm& f = OpenExtras();
  SeeCg("ev05_b");
  f.ShowCgPage();
  Click("ev05,ab");
  EXPECT_EQ(f.FMode, smCgViewer);
  EXPECT_EQ(*f.FViewerList, (std::vector<std::string>{"ev05", "ev05_a", "ev05_b"}));
  EXPECT_TRUE(Page()->Locked && Frame()->Locked);
  EXPECT_EQ(ScreenBlue(0, 0), 40);  // ev05
  // Any button shows the next picture.
  f.FormMouseDown(1, 0, 10, 10);
  EXPECT_EQ(ScreenBlue(0, 0), 80);  // ev05_a
  f.FormMouseDown(2, 0, 10, 10);
  EXPECT_EQ(ScreenBlue(0, 0), 120);  // ev05_b
  EXPECT_EQ(f.FMode, smCgViewer);
  f.FormMouseDown(0, 0, 10, 10);
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_FALSE(Page()->Locked || Frame()->Locked);
  EXPECT_EQ(Page()->Focus, Item(Page(), "ev05,ab"));  // hover-tested where the pointer is
  EXPECT_EQ(ScreenBlue(105, 205), 200);              // the page is back
  EXPECT_EQ(f.FCgPage, 1);
  // Every picture shown became seen.
  for (const char* name : {"EV\\ev05", "EV\\ev05_a", "EV\\ev05_b"}) EXPECT_TRUE(f.FPlayer->IsCgSeen(name)) << name;
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GalleryTest, ASinglePictureTakesOnePress) {
  TMainForm& f = OpenExtras();
  SeeCg("ev07");
  f.ShowCgPage();
  Click("ev07");
  EXPECT_EQ(ScreenBlue(0, 0), 160);
  f.CgViewerNext();
  EXPECT_EQ(f.FMode, smExtras);
}

TEST_F(GalleryTest, AMissingVariantKeepsTheScreenAndTheNextPressGoesOn) {
  TMainForm& f = OpenExtras();
  SeeCg("ev07");
  Click("P2");
  ASSERT_EQ(f.FCgPage, 2);
  Click("ev07,z");
  EXPECT_EQ(ScreenBlue(0, 0), 160);
  f.CgViewerNext();  // ev07_z is not in the archive
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find("ev07_z"), std::string::npos);
  EXPECT_EQ(ScreenBlue(0, 0), 160);
  EXPECT_EQ(f.FMode, smCgViewer);
  f.CgViewerNext();
  EXPECT_EQ(f.FMode, smExtras);
}

TEST_F(GalleryTest, PageButtons) {
  TMainForm& f = OpenExtras();
  // The current page's button does not rebuild the page: a mark set on it stays.
  Page()->SetItemChecked(Item(Page(), "deco"), true);
  Click("P1");
  EXPECT_TRUE(Checked(Page(), "deco"));
  // Nor does a button of no page.
  Click("PX");
  EXPECT_EQ(f.FCgPage, 1);
  EXPECT_TRUE(Checked(Page(), "deco"));

  Click("P9");
  EXPECT_EQ(f.FCgPage, 9);
  EXPECT_EQ(Page()->ItemCount(), 1);
  EXPECT_EQ(Page()->GetItemName(0), "ev09");
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(Checked(Frame(), "P" + std::to_string(n)), n == 9) << n;
  EXPECT_TRUE(Checked(Frame(), "CG"));
}

TEST_F(GalleryTest, TheTitleTabAndARightClickLeaveTheExtras) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right click" : "title tab");
    TMainForm& f = OpenExtras();
    if (right)
      RightClick();
    else
      Click(kTabTitle);
    EXPECT_EQ(f.FMode, smTitle);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Page(), nullptr);
    form.reset();
  }
}

TEST_F(GalleryTest, EnteringAgainReopensTheLastPage) {
  TMainForm& f = OpenExtras();
  Click("P9");
  Click(kTabTitle);
  ASSERT_EQ(f.FMode, smTitle);
  f.OpenExtras(0);
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_EQ(f.FCgPage, 9);
  EXPECT_EQ(Page()->GetItemName(0), "ev09");
  EXPECT_TRUE(Checked(Frame(), "P9"));
}

TEST_F(GalleryTest, TabsSwitchScreens) {
  TMainForm& f = OpenExtras();
  Click("CG");
  EXPECT_EQ(f.FExtrasScreen, 1);
  Click("BGM");
  EXPECT_EQ(f.FExtrasScreen, 2);
  EXPECT_EQ(Page(), nullptr);
  Click("CG");
  EXPECT_EQ(f.FExtrasScreen, 1);
  Click(extras::kTabRecollection);
  EXPECT_EQ(f.FExtrasScreen, 3);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_EQ(f.FMode, smExtras);
}

}  // namespace
