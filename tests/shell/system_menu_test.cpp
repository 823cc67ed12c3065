// The system menu: built at start-up, opened over the game with the screen under it saved and the
// player suspended, closed with both restored; its items, and the switch to and from the
// save/load screen.
#include "menus_fixture.h"

namespace {

TEST_F(ShellMenusTest, StartUpBuildsTheSystemMenuHiddenWithItsOwnBackground) {
  TMainForm& f = Started();
  ASSERT_NE(f.FSysMenu, nullptr);
  TMenuMan& m = *f.FSysMenu;
  EXPECT_FALSE(m.Active);
  EXPECT_FALSE(m.Visible);
  EXPECT_EQ(m.RightClickCancel, 1);
  ASSERT_NE(f.FSysMenuPicture, nullptr);
  ASSERT_NE(f.FSysMenuBack, nullptr);
  EXPECT_EQ(m.GetBackground(), f.FSysMenuBack.get());
  for (const TDIBUnit* u : {f.FSysMenuPicture.get(), f.FSysMenuBack.get()}) {
    EXPECT_EQ(u->Width, 200);
    EXPECT_EQ(u->Height, 300);
    EXPECT_EQ(u->X, 300);
    EXPECT_EQ(u->Y, 150);
  }
  EXPECT_EQ(f.FSysMenuBack->BitCount(), 24);
}

TEST_F(ShellMenusTest, OpeningSuspendsThePlayerAndARightClickRestoresEverything) {
  struct Case {
    const char* what;
    bool suspendedBefore;
  } cases[] = {{"running", false}, {"already suspended", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    TMainForm& f = InGame();
    f.FBox->Fill(nullptr, 10, 20, 30);
    f.FPlayer->Suspended = c.suspendedBefore;

    f.OpenSysMenu();
    TMenuMan& m = *f.FSysMenu;
    EXPECT_TRUE(m.Active && m.Visible && !m.Locked);
    EXPECT_FALSE(f.FWinMenu->Active);
    EXPECT_TRUE(f.FPlayer->Suspended);
    EXPECT_EQ(f.FMenuSuspended, c.suspendedBefore);
    EXPECT_TRUE(f.FPlayer->Dirty);
    // The panel is on the screen, the game screen under it is kept with the menu.
    EXPECT_EQ(ScreenPixel(f, 310, 160), (std::vector<int>{60, 40, 20}));
    EXPECT_EQ(ScreenPixel(f, kSysX, SysY(0)), (std::vector<int>{120, 0, 0}));
    ASSERT_NE(m.SavedScreen, nullptr);
    EXPECT_EQ(m.SavedScreen->X, 300);
    EXPECT_EQ(m.SavedScreen->Width, 200);
    EXPECT_EQ(f.FBox->PixelAt(m.SavedScreen.get(), 10, 10)[0], 30);

    f.FormMouseDown(1, 0, 10, 10);  // anywhere: the menu's right-click cancel
    EXPECT_FALSE(m.Visible);
    EXPECT_TRUE(m.Active);  // closed menus stay active
    EXPECT_EQ(ScreenPixel(f, 310, 160), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(f.FPlayer->Suspended, c.suspendedBefore);
    EXPECT_TRUE(f.FWinMenu->Active);  // the message window is shown
  }
}

TEST_F(ShellMenusTest, TheMenuBackgroundIsThePanelOverTheScreenOfTheMoment) {
  TMainForm& f = InGame();
  f.FBox->Fill(nullptr, 1, 2, 3);
  f.OpenSysMenu();
  f.CloseSysMenu(true);
  // The picture is opaque: the back unit holds it whole, and the saved screen what was under it.
  EXPECT_EQ(f.FBox->PixelAt(f.FSysMenuBack.get(), 0, 0)[2], 20);
  EXPECT_EQ(f.FBox->PixelAt(f.FSysMenu->SavedScreen.get(), 0, 0)[2], 1);
}

TEST_F(ShellMenusTest, ItemsLeadToTheirScreens) {
  struct Case {
    int item;
    TShellMode mode;    // the shell's mode afterwards
    int32_t dialogKind;  // FDialogKind afterwards
  } cases[] = {
      {scLoad, smSaveLoad, 0}, {scExit, smGame, 1}, {scSettings, smGame, 0},
      {scSave, smSaveLoad, 0}, {scTitle, smGame, 2}, {scClose, smGame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    form.reset();
    TMainForm& f = InGame();
    f.OpenSysMenu();
    ClickAt(f, kSysX, SysY(c.item));
    EXPECT_FALSE(f.FSysMenu->Visible);
    EXPECT_EQ(f.FMode, c.mode);
    EXPECT_EQ(f.FDialogKind, c.dialogKind);
  }
}

TEST_F(ShellMenusTest, SaveLoadScreenLocksTheMenusAndGivesBackTheStateFromBeforeTheMenu) {
  TMainForm& f = InGame();
  f.OpenSysMenu();
  ClickAt(f, kSysX, SysY(scSave));
  EXPECT_EQ(f.FMode, smSaveLoad);
  EXPECT_EQ(f.FReturnMode, smGame);
  EXPECT_TRUE(f.FWinMenu->Locked);
  EXPECT_TRUE(f.FSysMenu->Locked);
  EXPECT_TRUE(f.FPlayer->Suspended);

  f.CloseSaveLoadPanel();
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_FALSE(f.FWinMenu->Locked);
  EXPECT_FALSE(f.FSysMenu->Locked);
  EXPECT_FALSE(f.FPlayer->Suspended);
}

TEST_F(ShellMenusTest, SaveLoadScreenOverTheTitleGoesBackToTheTitleAndALoadLeavesItLocked) {
  TMainForm& f = Started();
  f.FMode = smTitle;
  f.FTitleMenu = MakeOwned<TMenuMan>(f.FBox.get());
  f.OpenSaveLoadPanel(false);
  EXPECT_EQ(f.FMode, smSaveLoad);
  EXPECT_TRUE(f.FTitleMenu->Locked);
  EXPECT_FALSE(f.FWinMenu->Locked);  // the game's menus are not involved
  f.CloseSaveLoadPanel();
  EXPECT_EQ(f.FMode, smTitle);
  EXPECT_EQ(f.FSubState, 3);
  EXPECT_FALSE(f.FTitleMenu->Locked);

  f.OpenSaveLoadPanel(false);
  f.FPlayer->WindowShown = true;
  f.ResumeAfterLoad();  // the screen closed itself after a load
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_TRUE(f.FTitleMenu->Locked);
  EXPECT_FALSE(f.FPlayer->Suspended);
  EXPECT_TRUE(f.FWinMenu->Active);
  EXPECT_TRUE(static_cast<bool>(f.FPlayer->OnScenarioEnd));
}

TEST_F(ShellMenusTest, RecollectionSceneHasNoSaveAndGoesBackWithoutADialog) {
  TMainForm& f = InGame();
  f.FMode = smRecollection;
  f.OpenSysMenu();
  EXPECT_FALSE(f.FSysMenu->IsItemEnabled(scSave));
  ClickAt(f, kSysX, SysY(scSave));
  EXPECT_EQ(f.FMode, smRecollection);  // a disabled item takes no press
  EXPECT_TRUE(f.FSysMenu->Visible);

  ClickAt(f, kSysX, SysY(scTitle));
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_EQ(f.FSubState, 0);
  EXPECT_EQ(f.FDialogKind, 0);
  EXPECT_FALSE(f.FPlayer->Running);
  EXPECT_FALSE(static_cast<bool>(f.FPlayer->OnScenarioEnd));
  EXPECT_TRUE(f.FWinMenu->Locked);
  EXPECT_TRUE(f.FSysMenu->Locked);

  // Back in the game the save item is offered again.
  f.FMode = smGame;
  f.FSysMenu->SetLocked(false);
  f.OpenSysMenu();
  EXPECT_TRUE(f.FSysMenu->IsItemEnabled(scSave));
}

TEST_F(ShellMenusTest, HostCommandOpensTheMenuFromTheScenario) {
  TMainForm& f = InGame();
  EXPECT_EQ(f.FPlayer->OnHostCommand("OpenMenu"), 0);
  EXPECT_TRUE(f.FSysMenu->Visible);
  EXPECT_TRUE(f.FPlayer->Suspended);
}

}  // namespace
