// The window menu: built at start-up, its items acting on the game and its check marks in step
// with the player.
#include <filesystem>

#include "menus_fixture.h"
#include "platform/files.h"
#include "save/save.h"
#include "shell/texts.h"

namespace {

TEST_F(ShellMenusTest, StartUpBuildsTheWindowMenuInactiveOverBg) {
  struct Case {
    bool quickSave;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quickSave);
    form.reset();
    if (c.quickSave) Touch(install + "/Saves/Zarel20.Sav");
    TMainForm& f = Started();
    ASSERT_NE(f.FWinMenu, nullptr);
    TMenuMan& m = *f.FWinMenu;
    EXPECT_EQ(m.ItemCount(), 7);
    EXPECT_FALSE(m.Active);
    EXPECT_EQ(m.GetBackground(), nullptr);
    EXPECT_EQ(m.DrawTarget, f.FPlayer->Bg);
    EXPECT_EQ(m.RightClickCancel, 0);  // a right click goes on to the player
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m.Items[size_t(i)]->Toggle, i == wcSkip || i == wcAuto) << i;
    EXPECT_EQ(m.IsItemEnabled(wcQuickLoad), c.quickSave);
    EXPECT_TRUE(messages.shown.empty());
  }
}

TEST_F(ShellMenusTest, SkipAndAutoFollowTheirCheckMarks) {
  TMainForm& f = InGame();
  TScnPlay& p = *f.FPlayer;
  ClickAt(f, WinX(wcSkip), kWinY);
  EXPECT_TRUE(f.FWinMenu->IsItemChecked(wcSkip));
  EXPECT_TRUE(p.SkipOn);
  f.FormMouseDown(0, 0, WinX(wcSkip), kWinY);
  EXPECT_FALSE(p.SkipOn);

  ClickAt(f, WinX(wcAuto), kWinY);
  EXPECT_TRUE(p.AutoMode);
  EXPECT_TRUE(p.Dirty);
  EXPECT_EQ(ScreenPixel(f, WinX(wcAuto), kWinY), (std::vector<int>{250, 250, 250}));  // drawn focused
  f.FormMouseDown(0, 0, WinX(wcAuto), kWinY);
  EXPECT_FALSE(p.AutoMode);

  // The player's own changes come back as check marks when its window is drawn.
  p.SkipOn = true;
  p.AutoMode = true;
  p.Layout = f.FBox->FindLayout("\x83\x43\x83\x78\x83\x93\x83\x67");  // イベント
  ASSERT_NE(p.Layout, nullptr);
  p.OnWindowDrawn(&p);
  EXPECT_TRUE(f.FWinMenu->IsItemChecked(wcSkip));
  EXPECT_TRUE(f.FWinMenu->IsItemChecked(wcAuto));
}

// A quick save shows the quick-load item enabled at once; the quick load brings the saved game
// back, and a quick save that cannot be loaded leaves the game going on, with a message.
TEST_F(ShellMenusTest, QuickSaveAndQuickLoad) {
  InstallAll();
  InstallFirstScenario();
  TMainForm& f = Construct();
  f.FormCreate();
  f.FormShow();
  f.StartScenarioFile(titlescreen::kFirstScenario);
  f.FMode = smGame;
  f.IdleFrame();
  TScnPlay& p = *f.FPlayer;
  ASSERT_TRUE(p.Running);
  ASSERT_EQ(p.Flags[1], 1);
  p.WindowShown = true;  // as when the game's message window is up
  p.State.Pages[p.State.CurrentWindow].Flags |= tagWINPAGE::kDrawn;
  f.FWinMenu->SetActive(true);
  f.FWinMenu->Draw();
  ASSERT_FALSE(f.FWinMenu->IsItemEnabled(wcQuickLoad));
  const std::vector<int> normal{90, 90, 90};
  EXPECT_NE(ScreenPixel(f, WinX(wcQuickLoad), kWinY), normal) << "a disabled item without a picture shows nothing";

  ClickAt(f, WinX(wcQuickSave), kWinY);
  EXPECT_TRUE(f.FWinMenu->IsItemEnabled(wcQuickLoad));
  EXPECT_EQ(ScreenPixel(f, WinX(wcQuickLoad), kWinY), normal) << "drawn enabled before the pointer crosses it";

  p.Flags[1] = 0;  // only the load brings it back
  f.FPlayer->OnScenarioEnd = nullptr;
  ClickAt(f, WinX(wcQuickLoad), kWinY);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_TRUE(p.Running);
  EXPECT_FALSE(p.Suspended);
  EXPECT_EQ(p.Flags[1], 1);
  EXPECT_EQ(p.ScenarioName, titlescreen::kFirstScenario);
  EXPECT_TRUE(static_cast<bool>(p.OnScenarioEnd)) << "the loaded game ends back at the title";

  // Damaged since: nothing of the game stops.
  std::ofstream(install + "/Saves/Zarel20.Sav", std::ios::binary | std::ios::trunc) << "ZRL1";
  p.Flags[1] = 0;
  const int32_t mode = p.Mode;
  ClickAt(f, WinX(wcQuickLoad), kWinY);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kCannotLoad);
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_TRUE(p.Running);
  EXPECT_FALSE(p.Suspended);
  EXPECT_EQ(p.Mode, mode);
  EXPECT_EQ(p.Flags[1], 0);
  EXPECT_TRUE(f.FWinMenu->Active);
}

// Every quick save writes the settings file too; one that fails is told, keeps the old file and
// leaves the quick load as it was.
TEST_F(ShellMenusTest, QuickSaveWritesTheSettingsAndAFailureIsTold) {
  TMainForm& f = InGame();
  std::filesystem::create_directories(install + "/Saves/Zarel20.Sav.tmp");  // no temporary file can be made
  ClickAt(f, WinX(wcQuickSave), kWinY);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, save::kSaveFailed);
  EXPECT_FALSE(f.FWinMenu->IsItemEnabled(wcQuickLoad));
  EXPECT_EQ(ReadSysFile().size(), sysfile::kSize);
  std::filesystem::remove(install + "/Saves/Zarel20.Sav.tmp");
  std::filesystem::remove(install + "/Saves/ZarelX.SAV");
  messages.shown.clear();
  f.FPlayer->ReadMarks[0] = 0x81;
  ClickAt(f, WinX(wcQuickSave) + 1, kWinY);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(f.FWinMenu->IsItemEnabled(wcQuickLoad));
  EXPECT_EQ(ReadSysFile().at(sysfile::kReadMarksOffset), 0x81);
}

TEST_F(ShellMenusTest, RecollectionSceneRefusesTheQuickItems) {
  TMainForm& f = InGame();
  f.FMode = smRecollection;
  ClickAt(f, WinX(wcQuickSave), kWinY);
  EXPECT_FALSE(f.FWinMenu->IsItemEnabled(wcQuickLoad));
  f.FWinMenu->SetItemEnabled(wcQuickLoad, true);
  ClickAt(f, WinX(wcQuickLoad), kWinY);
  EXPECT_TRUE(f.FPlayer->Running);  // nothing was stopped
  EXPECT_EQ(f.FMode, smRecollection);
}

TEST_F(ShellMenusTest, BacklogAndSystemMenuItems) {
  TMainForm& f = InGame();
  // An empty backlog does not open: the player closes it at once and the window menu stays.
  ClickAt(f, WinX(wcBacklog), kWinY);
  EXPECT_FALSE(f.FPlayer->BacklogOpen);
  EXPECT_FALSE(f.FWinMenuHidden);
  // With a line in it the backlog opens and the window menu is hidden beside it.
  f.FPlayer->BacklogCount = 1;
  ClickAt(f, WinX(wcBacklog) + 1, kWinY);
  EXPECT_TRUE(f.FPlayer->BacklogOpen);
  EXPECT_TRUE(f.FWinMenuHidden);
  f.FPlayer->ToggleBacklog();
  EXPECT_FALSE(f.FPlayer->BacklogOpen);
  EXPECT_FALSE(f.FWinMenuHidden);
  f.FPlayer->Suspended = false;
  f.FWinMenu->SetActive(true);  // brought back only beside the main message window, not set up here

  ClickAt(f, WinX(wcSystemMenu), kWinY);
  EXPECT_TRUE(f.FSysMenu->Visible);
  EXPECT_FALSE(f.FWinMenu->Active);
  EXPECT_TRUE(f.FPlayer->Suspended);

  // Drawing by the player changes what the window menu is composed over: it follows "Bg".
  f.FWinMenu->DrawTarget = nullptr;
  f.FWinMenu->SetActive(true);
  f.FWinMenu->Draw();
  EXPECT_EQ(f.FWinMenu->DrawTarget, f.FPlayer->Bg);
}

}  // namespace
