// The shell's answers to the player: the callbacks installed at start-up, the host commands, the
// choice of the automatic save file, the end of the scenario and the window menu kept in step
// with the message window.
#include <utime.h>

#include <ctime>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell_fixture.h"
#include "support/mbf_writer.h"
#include "support/scenario_assembler.h"

namespace {

using A = testsupport::ScenarioAssembler;

// スタート: the first scenario file, started by the title.
const char kStart[] = "\x83\x58\x83\x5e\x81\x5b\x83\x67";
// イベント: the main message window's layout.
const char kMainLayout[] = "\x83\x43\x83\x78\x83\x93\x83\x67";
// イベント名前: the speaker-name layout, whose name begins like the main one.
const char kNameLayout[] = "\x83\x43\x83\x78\x83\x93\x83\x67\x96\xbc\x91\x4f";

constexpr int kItems = 7;  // backlog, skip, auto, voice, quick load, quick save, system menu
constexpr int kSkip = 1;
constexpr int kAuto = 2;

}  // namespace

class CallbacksTest : public ShellTest {
 protected:
  // A created and shown window whose scenario archive holds the given files besides the name tables.
  TMainForm& Started(const std::vector<testsupport::ScenarioFile>& files = {}) {
    InstallAll();
    std::vector<testsupport::ScenarioFile> all = {{"FlgTbl", {0}}, {"RegTbl", {0}}};
    all.insert(all.end(), files.begin(), files.end());
    EXPECT_TRUE(testsupport::WriteScenarioArchive(install + "/Zarel.scb", all));
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    return f;
  }
  // The first frame opens the title; its start item starts スタート, which the next frame steps.
  void IntoTheGame(TMainForm& f) {
    f.IdleFrame();
    ASSERT_EQ(f.FMode, smTitle);
    f.TitleMenuSelect(0);
    f.IdleFrame();
  }

  // A window menu of seven buttons in a row at y 500, 40 x 20 each, 100 pixels apart, inactive
  // with skip and auto as toggles, as start-up builds it; its draws are counted.
  TMenuMan& WithWindowMenu(TMainForm& f) {
    std::vector<testsupport::MbfPicture> pictures;
    for (int i = 0; i < kItems; ++i) {
      testsupport::PictureSpec spec;
      spec.width = 40;
      spec.height = 20;
      spec.x = int16_t(100 * i);
      spec.y = 500;
      pictures.push_back({"N_Item" + std::to_string(i), testsupport::WriteBM(spec)});
    }
    const std::string path = root + "/WinMenu.mbf";
    EXPECT_TRUE(testsupport::WriteBytes(path, testsupport::WriteMBF(pictures)));
    f.FWinMenu = MakeOwned<TMenuMan>(f.FBox.get());
    TMenuMan& m = *f.FWinMenu;
    m.Load(path, platform::OpenRead(path));
    EXPECT_EQ(m.ItemCount(), kItems);
    m.SetActive(false);
    m.SetItemToggle(kSkip, true);
    m.SetItemToggle(kAuto, true);
    m.OnDrawn = [this](TMenuMan*) { ++draws; };
    return m;
  }
  // The player shows its message window in the named layout ("" for none), not suspended, with
  // skip and auto on; the shell is in the game.
  void ShowWindowIn(TMainForm& f, const std::string& layout) {
    f.FMode = smGame;
    TScnPlay& p = *f.FPlayer;
    p.Layout = layout.empty() ? nullptr : f.FBox->FindLayout(layout);
    ASSERT_EQ(p.Layout == nullptr, layout.empty());
    p.Suspended = false;
    p.WindowShown = true;
    p.SkipOn = true;
    p.AutoMode = true;
    p.Dirty = false;
  }

  int draws = 0;
};

// --- installation ---

TEST_F(CallbacksTest, StartUpInstallsTheTenCallbacksAndNoOthers) {
  TMainForm& f = Started();
  TScnPlay& p = *f.FPlayer;
  EXPECT_TRUE(p.OnPresent && p.OnWindowState && p.OnWindowVisibleChange && p.OnTextPause && p.OnBacklogClose &&
              p.OnWindowToggle && p.OnHostCommand && p.OnWindowDrawn && p.OnSkipModeCancel && p.OnFileChange);
  EXPECT_FALSE(p.OnScenarioEnd) << "set per screen, not at start-up";
  EXPECT_FALSE(p.OnPresentHook || p.OnScriptNotify || p.OnRepaint || p.OnCallReturn || p.OnMovie ||
               p.OnLinkWordClick || p.OnReadFlag || p.OnFlagChange || p.OnRegisterChange || p.OnButtonHover ||
               p.OnButtonClick || p.OnScriptOption || p.OnMenuValue);

  EXPECT_EQ(p.OnSkipModeCancel(0), 1) << "a skip-mode cancel is always allowed";
  EXPECT_EQ(p.OnFileChange("anything"), 0);
  p.OnTextPause(&p);  // does nothing
  EXPECT_EQ(f.FMode, smStartUp);
}

TEST_F(CallbacksTest, PresentingCopiesTheDirtyRectangleToTheWindow) {
  TMainForm& f = Started();
  f.FBox->ScreenUnit->ResetDirtyRect();
  f.FBox->ScreenUnit->IncludeDirtyRect(10, 20, 21, 21);
  f.FPlayer->Dirty = true;
  f.FPlayer->Present();
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].x, 10);
  EXPECT_EQ(screen.shown[0].y, 20);
  EXPECT_EQ(screen.shown[0].w, 21);
  EXPECT_EQ(screen.shown[0].h, 21);
  EXPECT_FALSE(f.FPlayer->Dirty);
}

// --- host commands ---

TEST_F(CallbacksTest, HostCommandNamesAreMatchedExactly) {
  const std::vector<std::pair<std::string, THostCommand>> cases = {
      {"Movie", THostCommand::Movie},        {"OpenMenu", THostCommand::OpenMenu},
      {"AutoSave", THostCommand::AutoSave},  {"MenuFocus", THostCommand::None},
      {"MenuUnFocus", THostCommand::None},   {"MenuClose", THostCommand::None},
      {"SetDate", THostCommand::None},       {"movie", THostCommand::None},
      {"MOVIE", THostCommand::None},         {"Movie ", THostCommand::None},
      {" Movie", THostCommand::None},        {"Mov", THostCommand::None},
      {"openmenu", THostCommand::None},      {"AutoSave2", THostCommand::None},
      {"", THostCommand::None},              {std::string("Movie\0x", 7), THostCommand::None},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(TMainForm::HostCommandOf(name), kind) << '"' << name << '"';
}

TEST_F(CallbacksTest, EveryHostCommandGivesZeroAndLeavesTheGameRunning) {
  TMainForm& f = Started();
  f.FMode = smGame;
  for (const char* name : {"Movie", "OpenMenu", "AutoSave", "MenuFocus", "MenuUnFocus", "MenuClose", "SetDate", "?"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(f.FPlayer->OnHostCommand(name), 0);
    EXPECT_EQ(f.FMode, smGame);
    // Only the system menu holds the game, until it closes.
    EXPECT_EQ(f.FPlayer->Suspended, std::string(name) == "OpenMenu");
    f.CloseSysMenu(true);
  }
}

// '>' records inside a real run: each hands control back to the step, which goes on at once, so
// the flags after every command are set within the first step of the game.
TEST_F(CallbacksTest, ScriptHostCommandsRunAndTheScenarioGoesOn) {
  A a;
  a.Flag('+', 1).HostCommand("Movie").Flag('+', 2).HostCommand("OpenMenu").Flag('+', 3);
  a.HostCommand("AutoSave").Flag('+', 4).HostCommand("SetDate").Flag('+', 5).HostCommand("Nonsense").Flag('+', 6);
  a.Wait(0).End();
  TMainForm& f = Started({{kStart, a.Data()}});
  const int discQueries = optical.queries;
  IntoTheGame(f);
  EXPECT_EQ(f.FMode, smGame);
  // The system menu that "OpenMenu" opened holds the scenario until it closes.
  EXPECT_EQ(f.FPlayer->Flags[2], 1);
  EXPECT_EQ(f.FPlayer->Flags[3], 0);
  EXPECT_TRUE(f.FPlayer->Suspended);
  f.CloseSysMenu(true);
  f.IdleFrame();
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(f.FPlayer->Flags[i], 1) << "flag " << i;
  EXPECT_EQ(f.FPlayer->Mode, PlayWaitClick);
  EXPECT_FALSE(f.FPlayer->Suspended);
  EXPECT_TRUE(f.FPlayer->Running);
  EXPECT_EQ(optical.queries, discQueries + 1) << "only \"Movie\" looks for its file, on the discs last";
}

TEST_F(CallbacksTest, MovieFoundNowhereKeepsSkipping) {
  TMainForm& f = Started();
  f.FMode = smGame;
  f.FPlayer->SkipOn = true;
  EXPECT_EQ(f.HostCommand("Movie"), 0);
  EXPECT_EQ(f.FMode, smGame);
  EXPECT_TRUE(f.FPlayer->SkipOn) << "a movie that does not play changes nothing";
  EXPECT_FALSE(f.FPlayer->Suspended);
}

TEST_F(CallbacksTest, AutoSaveTakesTheScreenAsItIsNowForTheThumbnail) {
  TMainForm& f = Started();
  f.FMode = smGame;
  TDIBUnit& screenUnit = *f.FBox->ScreenUnit;
  screenUnit.ScanLine(300)[3 * 400 + 1] = 0x5A;
  ASSERT_NE(f.FPlayer->Msg->ScanLine(300)[3 * 400 + 1], 0x5A);
  EXPECT_EQ(f.HostCommand("AutoSave"), 0);
  EXPECT_EQ(f.FPlayer->Msg->ScanLine(300)[3 * 400 + 1], 0x5A);
  EXPECT_EQ(f.FMode, smGame);
}

// --- the automatic save file ---

class AutoSaveFileTest : public CallbacksTest {
 protected:
  // Save file n exists, last written `seconds` after a fixed even second.
  void Saved(int n, time_t seconds) {
    const std::string path = install + "/Saves/Zarel" + std::to_string(n) + ".Sav";
    Touch(path);
    utimbuf times{kBase + seconds, kBase + seconds};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
  }
  static constexpr time_t kBase = 1700000000;  // an even second
  static constexpr time_t kDay = 86400;
};

TEST_F(AutoSaveFileTest, TheFirstMissingFileElseTheOldest) {
  struct Case {
    const char* name;
    std::map<int, time_t> files;  // number -> age offset
    int chosen;
  } cases[] = {
      {"NoneYet", {}, 21},
      {"FirstMissing", {{22, 0}, {23, 0}, {24, 0}}, 21},
      {"GapInTheMiddle", {{21, 0}, {23, 0}}, 22},
      {"OnlyTheLastMissing", {{21, 0}, {22, 0}, {23, 0}}, 24},
      {"AllPresentTheOldest", {{21, 3 * kDay}, {22, 2 * kDay}, {23, kDay}, {24, 4 * kDay}}, 23},
      {"AllPresentLastOldest", {{21, 3 * kDay}, {22, 2 * kDay}, {23, kDay}, {24, 0}}, 24},
      {"EqualOldestTheLowerNumber", {{21, kDay}, {22, 0}, {23, 2 * kDay}, {24, 0}}, 22},
      {"AllEqual", {{21, 0}, {22, 0}, {23, 0}, {24, 0}}, 21},
      {"WithinTwoSecondsCountsEqual", {{21, kDay}, {22, 1}, {23, kDay}, {24, 0}}, 22},
  };
  TMainForm& f = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(install + "/Saves");
    for (const auto& [n, age] : c.files) Saved(n, age);
    EXPECT_EQ(f.ChooseAutoSaveFile(), c.chosen);
  }
}

TEST_F(AutoSaveFileTest, AFolderInPlaceOfAFileCountsAsMissing) {
  TMainForm& f = Started();
  Saved(21, 0);
  std::filesystem::create_directories(install + "/Saves/Zarel22.Sav");
  EXPECT_EQ(f.ChooseAutoSaveFile(), 22);
}

// --- the end of the scenario ---

TEST_F(CallbacksTest, StartingAScenarioFileSetsTheReturnToTheTitle) {
  A a;
  a.Wait(0).End();
  TMainForm& f = Started({{kStart, a.Data()}});
  f.FWinMenuHidden = true;
  f.StartScenarioFile(kStart);
  EXPECT_FALSE(f.FWinMenuHidden);
  EXPECT_TRUE(f.FPlayer->OnScenarioEnd);
  EXPECT_TRUE(f.FPlayer->Running);
}

// Every way a scenario ends takes a game started from the title back to the title.
TEST_F(CallbacksTest, TheEndOfTheGameGoesBackToTheTitle) {
  struct Case {
    const char* name;
    std::function<void(A&)> ending;
  } cases[] = {
      {"EndOfData", [](A& a) { a.End(); }},
      {"Stop", [](A& a) { a.Stop().End(); }},
      {"ReturnWithoutCall", [](A& a) { a.Return().End(); }},
      {"FileEnd", [](A& a) { a.FileEnd().End(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    A a;
    a.Flag('+', 7);
    c.ending(a);
    TMainForm& f = Started({{kStart, a.Data()}});
    IntoTheGame(f);
    ASSERT_EQ(f.FPlayer->Flags[7], 1) << "the game ran";
    for (int frame = 0; frame < 3 && f.FMode == smGame; ++frame) f.IdleFrame();
    EXPECT_EQ(f.FMode, smTitle);
    form.reset();
  }
}

// A game that ends while skipping leaves skipping off: the frames at the title sleep out their
// time in place of stepping every millisecond.
TEST_F(CallbacksTest, AGameThatEndsWhileSkippingStopsSkipping) {
  struct Case {
    const char* name;
    std::function<void(A&)> ending;
  } cases[] = {
      {"EndOfData", [](A& a) { a.End(); }},
      {"Stop", [](A& a) { a.Stop().End(); }},
      {"FileEnd", [](A& a) { a.FileEnd().End(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    A a;
    a.Wait(0).Flag('+', 7);
    c.ending(a);
    TMainForm& f = Started({{kStart, a.Data()}});
    IntoTheGame(f);
    f.FPlayer->SetSkip(true);  // as the window menu's skip item does
    for (int frame = 0; frame < 4 && f.FMode == smGame; ++frame) f.IdleFrame();
    ASSERT_EQ(f.FMode, smTitle);
    EXPECT_EQ(f.FPlayer->Flags[7], 1);
    EXPECT_FALSE(f.FPlayer->SkipOn);
    clock.sleeps.clear();
    f.IdleFrame();
    EXPECT_EQ(clock.sleeps.size(), 1u);
    form.reset();
  }
}

TEST_F(CallbacksTest, TheEndOfARecollectionSceneGoesBackToTheExtras) {
  A scene;
  scene.Flag('+', 3).End();
  TMainForm& f = Started({{"Scene", scene.Data()}});
  TMenuMan& menu = WithWindowMenu(f);
  f.FSysMenu = MakeOwned<TMenuMan>(f.FBox.get());
  f.FMode = smRecollection;  // as the recollection screen starts a scene
  f.FPlayer->OnScenarioEnd = [&f](int32_t) { f.ReturnToRecollection(); };
  ASSERT_TRUE(f.FPlayer->StartScenario("Scene"));
  f.IdleFrame();
  EXPECT_EQ(f.FPlayer->Flags[3], 1);
  EXPECT_EQ(f.FMode, smExtras);
  EXPECT_FALSE(f.FPlayer->OnScenarioEnd);
  EXPECT_FALSE(f.FPlayer->Running);
  EXPECT_TRUE(menu.Locked);
  EXPECT_TRUE(f.FSysMenu->Locked);
}

// --- the window menu ---

// Each handler that touches the window menu, and what it does to an inactive menu beside the
// main message window.
struct MenuHandlerCase {
  const char* name;
  std::function<void(TMainForm&)> call;
  bool activates;   // the menu becomes active
  bool checks;      // the skip and auto check marks follow the player
  bool draws;
};

void PrintTo(const MenuHandlerCase& c, std::ostream* os) { *os << c.name; }

class WindowMenuHandlers : public CallbacksTest, public ::testing::WithParamInterface<MenuHandlerCase> {};

TEST_P(WindowMenuHandlers, ActOnlyBesideTheMainMessageWindow) {
  const MenuHandlerCase& c = GetParam();
  for (const std::string& layout : {std::string(kMainLayout), std::string(kNameLayout), std::string("History"),
                                    std::string()}) {
    SCOPED_TRACE(layout);
    TMainForm& f = Started();
    TMenuMan& menu = WithWindowMenu(f);
    ShowWindowIn(f, layout);
    draws = 0;
    c.call(f);
    const bool main = layout == kMainLayout;
    EXPECT_EQ(bool(menu.Active), main && c.activates);
    EXPECT_EQ(menu.IsItemChecked(kSkip), main && c.checks);
    EXPECT_EQ(menu.IsItemChecked(kAuto), main && c.checks);
    EXPECT_EQ(draws > 0, main && c.draws);
    form.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, WindowMenuHandlers,
    ::testing::Values(
        MenuHandlerCase{"WindowState", [](TMainForm& f) { f.FPlayer->OnWindowState(f.FPlayer.get()); }, true, true,
                        true},
        MenuHandlerCase{"WindowDrawn", [](TMainForm& f) { f.FPlayer->OnWindowDrawn(f.FPlayer.get()); }, false, true,
                        false},
        MenuHandlerCase{"VisibleChange", [](TMainForm& f) { f.FPlayer->OnWindowVisibleChange(true); }, true, false,
                        false},
        MenuHandlerCase{"Toggle", [](TMainForm& f) { f.FPlayer->OnWindowToggle(true); }, true, false, true},
        MenuHandlerCase{"BacklogClose", [](TMainForm& f) { f.FPlayer->OnBacklogClose(f.FPlayer.get()); }, true,
                        false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallbacksTest, WindowStateFollowsTheShownWindowUnlessSuspended) {
  TMainForm& f = Started();
  TMenuMan& menu = WithWindowMenu(f);
  ShowWindowIn(f, kMainLayout);
  f.FPlayer->Suspended = true;
  f.SyncWindowMenuShown();
  EXPECT_FALSE(menu.Active);
  EXPECT_FALSE(menu.IsItemChecked(kSkip)) << "a suspended player leaves the menu as it is";

  f.FPlayer->Suspended = false;
  f.SyncWindowMenuShown();
  EXPECT_TRUE(menu.Active);
  EXPECT_TRUE(f.FPlayer->Dirty);

  f.FPlayer->WindowShown = false;
  f.FPlayer->SkipOn = false;
  f.FPlayer->Dirty = false;
  draws = 0;
  f.SyncWindowMenuShown();
  EXPECT_FALSE(menu.Active) << "active exactly while the message window is shown";
  EXPECT_FALSE(menu.IsItemChecked(kSkip));
  EXPECT_TRUE(menu.IsItemChecked(kAuto));
  EXPECT_EQ(draws, 0);
  EXPECT_FALSE(f.FPlayer->Dirty);
}

TEST_F(CallbacksTest, WindowDrawnSetsTheChecksAndDrawsOnlyAShownWindow) {
  TMainForm& f = Started();
  TMenuMan& menu = WithWindowMenu(f);
  ShowWindowIn(f, kMainLayout);
  menu.SetActive(true);
  f.FPlayer->WindowShown = false;
  f.FPlayer->Suspended = true;  // no test of suspension here
  f.SyncWindowMenuChecks();
  EXPECT_TRUE(menu.IsItemChecked(kSkip));
  EXPECT_EQ(draws, 0);
  f.FPlayer->WindowShown = true;
  f.SyncWindowMenuChecks();
  EXPECT_EQ(draws, 1);
}

TEST_F(CallbacksTest, AShownWindowActivatesTheMenuOnlyInTheGame) {
  TMainForm& f = Started();
  TMenuMan& menu = WithWindowMenu(f);
  ShowWindowIn(f, kMainLayout);
  f.FLastX = 310;  // over item 3
  f.FLastY = 505;

  f.FMode = smRecollection;
  EXPECT_FALSE(f.WindowVisibleChanged(true));
  EXPECT_FALSE(menu.Active);

  f.FMode = smGame;
  menu.SetLocked(true);
  EXPECT_TRUE(f.WindowVisibleChanged(true));
  EXPECT_TRUE(menu.Active);
  EXPECT_FALSE(menu.Locked);
  EXPECT_EQ(menu.Focus, 3) << "the item under the pointer takes the focus";
  EXPECT_TRUE(f.FPlayer->Dirty);

  EXPECT_FALSE(f.WindowVisibleChanged(false));
  EXPECT_FALSE(menu.Active);

  menu.SetActive(true);
  f.FMode = smRecollection;
  EXPECT_FALSE(f.WindowVisibleChanged(false));
  EXPECT_TRUE(menu.Active) << "outside the game nothing changes";
}

TEST_F(CallbacksTest, HidingAndShowingTheWindowByTheUser) {
  TMainForm& f = Started();
  TMenuMan& menu = WithWindowMenu(f);
  ShowWindowIn(f, kMainLayout);
  menu.SetActive(true);

  EXPECT_TRUE(f.WindowToggled(false));
  EXPECT_FALSE(menu.Active);
  EXPECT_TRUE(f.FWinMenuHidden);

  f.FPlayer->Frameless = true;
  EXPECT_FALSE(f.WindowToggled(true));
  EXPECT_FALSE(menu.Active) << "a frameless layout keeps the menu away";
  EXPECT_FALSE(f.FWinMenuHidden);

  f.FPlayer->Frameless = false;
  f.FPlayer->WindowShown = false;
  draws = 0;
  EXPECT_FALSE(f.WindowToggled(true));
  EXPECT_TRUE(menu.Active);
  EXPECT_EQ(draws, 0) << "drawn only while the message window is on screen";

  f.FPlayer->Suspended = true;
  EXPECT_TRUE(f.WindowToggled(false));
  EXPECT_TRUE(menu.Active) << "a suspended player leaves the menu as it is";
  EXPECT_FALSE(f.FWinMenuHidden);
}

TEST_F(CallbacksTest, WithoutAWindowMenuTheToggleReportsHidden) {
  TMainForm& f = Started();
  f.FWinMenu.reset();
  ShowWindowIn(f, kMainLayout);
  EXPECT_TRUE(f.WindowToggled(true));
  EXPECT_TRUE(f.WindowVisibleChanged(true));
  f.SyncWindowMenuShown();
  f.SyncWindowMenuChecks();
  f.BacklogClosed();
  EXPECT_FALSE(f.FWinMenuHidden);
}

TEST_F(CallbacksTest, ClosingTheBacklogBringsTheMenuBackUnderThePointer) {
  TMainForm& f = Started();
  TMenuMan& menu = WithWindowMenu(f);
  ShowWindowIn(f, kMainLayout);
  f.FWinMenuHidden = true;
  f.FLastX = 5;  // over item 0
  f.FLastY = 519;
  f.BacklogClosed();
  EXPECT_TRUE(menu.Active);
  EXPECT_EQ(menu.Focus, 0);
  EXPECT_TRUE(f.FPlayer->Dirty);
  EXPECT_FALSE(f.FWinMenuHidden);

  ShowWindowIn(f, kNameLayout);
  menu.SetActive(false);
  f.FWinMenuHidden = true;
  f.BacklogClosed();
  EXPECT_FALSE(menu.Active);
  EXPECT_FALSE(f.FWinMenuHidden);
}

// --- menu sounds ---

TEST_F(CallbacksTest, MenuSoundsForSelectionAndFocusOnly) {
  TMainForm& f = Started();
  const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {
      {msChosen, {"RV_PlayStaticWav(click, 50)"}},
      {msFocus, {"RV_PlayStaticWav(focus, 50)"}},
      {msLeave, {}},
      {msCancel, {}},
      {7, {}},
  };
  for (const auto& [code, played] : cases) {
    sound.Clear();
    f.PlayMenuSound(nullptr, code);
    EXPECT_EQ(sound.Log(), played) << "code " << code;
  }
}
