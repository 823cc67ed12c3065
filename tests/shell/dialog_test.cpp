// The yes/no dialogs: the player suspended and the other menus locked while one is open, the
// screen under it restored and the previous mode and suspension back after a no; a yes ends the
// game or goes to the title.
#include <filesystem>

#include "../screens/screens_fixture.h"
#include "resources/dibunit.h"

class DialogTest : public ScreensTest {
 protected:
  std::vector<uint8_t> Screen(TMainForm& f) {
    TDIBUnit* s = f.FBox->ScreenUnit.get();
    return std::vector<uint8_t>(s->Pixels, s->Pixels + size_t(s->Stride) * size_t(s->Height));
  }
  // Opens the exit or the back-to-title dialog from the given mode.
  TMainForm& OpenFrom(TShellMode mode, int kind) {
    TMainForm& f = mode == smGame ? InTheGame() : AtTheTitle();
    if (mode == smSettings) f.OpenSettings();
    EXPECT_EQ(f.FMode, mode);
    f.FDialogKind = kind;
    f.OpenConfirmDialog(kind == 1 ? titlescreen::kExitDialog : titlescreen::kTitleDialog, true);
    return f;
  }
};

TEST_F(DialogTest, NoRestoresThePlayerTheScreenAndTheModeItCameFrom) {
  struct Case {
    TShellMode from;
    int kind;
    bool suspended;  // the player's suspension before the dialog
  } cases[] = {
      {smGame, 1, false}, {smGame, 2, true}, {smTitle, 1, false}, {smSettings, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " kind " + std::to_string(c.kind));
    TMainForm& f = c.from == smGame ? InTheGame() : AtTheTitle();
    if (c.from == smSettings) f.OpenSettings();
    f.FWinMenu = MakeOwned<TMenuMan>(f.FBox.get());
    f.FSysMenu = MakeOwned<TMenuMan>(f.FBox.get());
    f.FPlayer->SetSuspended(c.suspended);
    const std::vector<uint8_t> before = Screen(f);
    f.FDialogKind = c.kind;
    f.OpenConfirmDialog(c.kind == 1 ? titlescreen::kExitDialog : titlescreen::kTitleDialog, true);
    ASSERT_TRUE(f.FDialog);
    EXPECT_EQ(f.FMode, smDialog);
    EXPECT_EQ(f.FDialogReturnMode, c.from);
    EXPECT_TRUE(f.FPlayer->Suspended);
    EXPECT_EQ(f.FDialog->DrawTarget, f.FPlayer->Fade) << "redraws compose over the saved screen";
    EXPECT_EQ(bool(f.FWinMenu->Locked), c.from == smGame);
    EXPECT_EQ(bool(f.FSysMenu->Locked), c.from == smGame);
    if (f.FTitleMenu) {
      EXPECT_TRUE(f.FTitleMenu->Locked);
    }
    EXPECT_NE(Screen(f), before) << "the dialog is drawn";

    // Presses reach the dialog alone: a right press and one beside its items do nothing.
    TFormEvents events(f, application);
    events.MouseDown(1, platform::ssRight, ButtonX(), ButtonY(1));
    events.MouseDown(0, platform::ssLeft, 700, 550);
    EXPECT_EQ(f.FMode, smDialog);
    EXPECT_FALSE(f.FPlayer->ClickQueued);

    f.ConfirmDialogSelect(nullptr, 1);  // no
    EXPECT_FALSE(f.FDialog);
    EXPECT_EQ(f.FMode, c.from);
    EXPECT_EQ(f.FPlayer->Suspended, c.suspended || c.from == smSettings);
    EXPECT_EQ(Screen(f), before);
    EXPECT_FALSE(f.FWinMenu->Locked);
    if (c.from == smTitle) {
      EXPECT_EQ(f.FSubState, 3);
      EXPECT_FALSE(f.FTitleMenu->Locked);
    }
    if (c.from == smSettings) {
      EXPECT_TRUE(f.FSettingsMenu) << "back to the settings screen";
    }
    form.reset();
  }
}

TEST_F(DialogTest, YesToTheExitClosesTheWindowWithoutAskingAgain) {
  TMainForm& f = OpenFrom(smGame, 1);
  ASSERT_TRUE(f.FDialog);
  f.ConfirmDialogSelect(nullptr, 0);
  EXPECT_TRUE(f.FExitConfirmed);
  EXPECT_TRUE(host.terminated);
  EXPECT_TRUE(messages.shown.empty()) << "no second question";
  EXPECT_EQ(ReadSysFile().size(), sysfile::kSize) << "the close wrote the settings file";
}

TEST_F(DialogTest, YesToTheTitleStopsTheGameAndBuildsTheTitle) {
  for (TShellMode from : {smGame, smSettings}) {
    SCOPED_TRACE(from);
    TMainForm& f = OpenFrom(from, 2);
    f.ConfirmDialogSelect(nullptr, 0);
    EXPECT_FALSE(f.FDialog);
    EXPECT_EQ(f.FMode, smTitle);
    EXPECT_EQ(f.FSubState, 2) << "without the opening movie";
    EXPECT_FALSE(f.FPlayer->Running);
    f.IdleFrame();
    EXPECT_EQ(f.FSubState, 3);
    EXPECT_TRUE(f.FTitleMenu);
    form.reset();
  }
}

// A dialog whose picture set is missing could never be answered: the shell stays where it was.
TEST_F(DialogTest, AMissingDialogLeavesTheModeAsItWas) {
  TMainForm& f = AtTheTitle(false);
  messages.shown.clear();
  f.TitleMenuSelect(5);
  EXPECT_FALSE(f.FDialog);
  EXPECT_EQ(f.FMode, smTitle);
  EXPECT_FALSE(f.FTitleMenu->Locked);
  EXPECT_EQ(messages.shown.size(), 1u) << "the archive's message about the missing entry";
}
