// The game's menus on the sample game, through the main routine and the real window: the window
// menu beside the message window and the system menu over the game, the save/load screen (a save
// on one page, another on a second, then a load from the page the screen did not open on), the
// quick save and quick load, voice replay, auto and skip modes, the settings page from the game
// with full screen and back, and the ways back to the title and out of the exit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e_harness.h"
#include "save/save_panel.h"

namespace {

using e2e::Program;
using e2e::SampleGameRun;
using e2e::StepScript;
using e2e::WaitsForTheUser;

// The message window's lines (right of the face, left of the wait mark, below the window menu
// and the name plate), and a point of the sky above the window.
constexpr int kLinesLeft = 260, kLinesTop = 466, kLinesRight = 700, kLinesBottom = 590;
constexpr int kSkyX = 400, kSkyY = 40;
constexpr int kFaceX = 136, kFaceY = 520;  // inside the speaker's face, left in the window

// A slot's picture on the save/load screen (680x149 from (0, 2), stacked).
uint64_t SlotDigest(const platform::Host& host, int slot) {
  const int top = 2 + 149 * slot;
  return e2e::Digest(host, 0, top, 680, top + 149);
}

uint32_t Brightness(uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }

// Where the shell and the player are, for the steps' conditions.
struct Where {
  static TMainForm& F() { return *MainForm; }
  static TScnPlay& P() { return *MainForm->FPlayer; }
  static bool Title() { return F().FMode == smTitle && F().FSubState == 3 && F().FTitleMenu && !F().FTitleMenu->Locked; }
  // The game waits for a click with its window menu usable.
  static bool Reading() {
    return F().FMode == smGame && WaitsForTheUser(P()) && !P().Suspended && F().FWinMenu && F().FWinMenu->Active &&
           !F().FWinMenu->Locked;
  }
  // The game runs with its window menu usable (a page or a choice).
  static bool Playing() {
    return F().FMode == smGame && !P().Suspended && F().FWinMenu && F().FWinMenu->Active && !F().FWinMenu->Locked;
  }
  static bool SysMenuOpen() { return F().FSysMenu && F().FSysMenu->Visible && F().FSysMenu->Active; }
  static bool SavePanel(bool save) {
    return F().FMode == smSaveLoad && F().FSavePanel && F().FSavePanel->IsOpen && F().FSavePanel->SaveMode == save;
  }
  static bool Dialog() { return F().FMode == smDialog && F().FDialog; }
};

// A click in the middle of the screen whenever the game waits at a new place, until the text id
// reaches `id`.
StepScript::Act ReadUntil(e2e::ScriptedWindow& window, uint32_t id) {
  return [&window, id, last = std::pair<uint32_t, size_t>{}]() mutable {
    const TScnPlay& p = Where::P();
    if (p.TextId >= id) return true;
    const std::pair<uint32_t, size_t> at{p.TextId, p.ReadOffset()};
    if (at != last) {
      last = at;
      window.PushClick(400, 300);
    }
    return false;
  };
}

TEST_F(SampleGameRun, SaveLoadScreenAndQuickSave) {
  Program run(root);
  StepScript s(run.window, 4000);
  TMainForm*& f = MainForm;
  const std::string saves = root + "/game/Saves/";

  uint32_t idA = 0, idB = 0;          // the text ids at the two saves
  size_t offA = 0, offQuick = 0;      // the read positions at the first save and the quick save
  uint32_t noFace = 0, loadedFace = 0;  // the face's place on a narration page and after the load
  uint64_t textA = 0;                 // the message window at the first save
  uint64_t emptySlot = 0, savedSlot = 0;  // slot 2 of page 3 before and after the save
  uint32_t darkSky = 0, gameSky = 0;  // the screen under the save/load screen, and in the game
  int openedOnPage = -1, openedSelected = -2;
  bool loadBlockedOnEmpty = false;
  size_t offAfterQuickLoad = 0;
  bool quickLoadEnabledBefore = true, quickLoadEnabledAfter = false;

  auto sysMenuItem = [&](int item) {
    s.Once("window menu: system menu", Where::Reading, [&] { s.ClickItem(f->FWinMenu.get(), wcSystemMenu); });
    s.Once("system menu item", Where::SysMenuOpen, [&, item] { s.ClickItem(f->FSysMenu.get(), item); });
  };
  auto panel = [&](bool save) { return [save] { return Where::SavePanel(save); }; };
  auto saveMenu = [&] { return f->FSavePanel->SaveMenu.get(); };
  auto pageMenu = [&] { return f->FSavePanel->PageMenu.get(); };

  s.Once("title: start", Where::Title, [&] { s.ClickItem(f->FTitleMenu.get(), 0); });
  s.Once("note a page without a face", Where::Reading, [&] { noFace = platform::HostProbe::TexturePixel(run.host, kFaceX, kFaceY); });
  s.Add("read to the third page", Where::Reading, ReadUntil(run.window, 3));
  // First save: page 3, slot 2 (file 10).
  s.Once("note the first place", Where::Reading, [&] {
    idA = Where::P().TextId;
    offA = Where::P().ReadOffset();
    textA = e2e::Digest(run.host, kLinesLeft, kLinesTop, kLinesRight, kLinesBottom);
    gameSky = platform::HostProbe::TexturePixel(run.host, kSkyX, kSkyY);
  });
  sysMenuItem(scSave);
  s.Once("save screen: page 3", panel(true), [&] { s.ClickItem(saveMenu(), "P3"); });
  s.Once("save screen: slot 2", [&] { return Where::SavePanel(true) && f->FSavePanel->Page == 2; }, [&] {
    emptySlot = SlotDigest(run.host, 1);
    darkSky = platform::HostProbe::TexturePixel(run.host, kSkyX, kSkyY);
    s.ClickItem(pageMenu(), 1);
  });
  s.Once("save screen: execute", [&] { return Where::SavePanel(true) && f->FSavePanel->Selected == 1; },
         [&] { s.ClickItem(saveMenu(), "EXEC"); });
  s.Once("save screen: back", [&] { return Where::SavePanel(true) && f->FSavePanel->Selected == -1; }, [&] {
    savedSlot = SlotDigest(run.host, 1);
    s.ClickItem(saveMenu(), "BACK");
  });
  // Second save, further on: page 1, slot 1 (file 1).
  s.Add("read two pages on", Where::Reading, ReadUntil(run.window, 5));
  s.Once("note the second place", Where::Reading, [&] { idB = Where::P().TextId; });
  sysMenuItem(scSave);
  s.Once("save screen: page 1", panel(true), [&] { s.ClickItem(saveMenu(), "P1"); });
  s.Once("save screen: slot 1", [&] { return Where::SavePanel(true) && f->FSavePanel->Page == 0; },
         [&] { s.ClickItem(pageMenu(), 0); });
  s.Once("save screen: execute", [&] { return Where::SavePanel(true) && f->FSavePanel->Selected == 0; },
         [&] { s.ClickItem(saveMenu(), "EXEC"); });
  s.Once("save screen: right click closes", [&] { return Where::SavePanel(true) && f->FSavePanel->Selected == -1; },
         [&] { run.window.PushClick(400, 300, SDL_BUTTON_RIGHT); });
  // Load the first save from page 3, after the screen opened on the newest save.
  sysMenuItem(scLoad);
  s.Once("load screen: an empty slot", panel(false), [&] {
    openedOnPage = f->FSavePanel->Page;
    openedSelected = f->FSavePanel->Selected;
    s.ClickItem(saveMenu(), "P3");
  });
  s.Once("load screen: slot 1 of page 3 is empty", [&] { return Where::SavePanel(false) && f->FSavePanel->Page == 2; },
         [&] { s.ClickItem(pageMenu(), 0); });
  s.Once("load screen: slot 2", [&] { return Where::SavePanel(false) && f->FSavePanel->Selected == 0; }, [&] {
    TMenuMan* m = saveMenu();
    loadBlockedOnEmpty = !m->IsItemEnabled(m->IndexOfItem("EXEC"));
    s.ClickItem(pageMenu(), 1);
  });
  s.Once("load screen: execute", [&] { return Where::SavePanel(false) && f->FSavePanel->Selected == 1; },
         [&] { s.ClickItem(saveMenu(), "EXEC"); });
  // The quick save keeps the place, the quick load goes back to it.
  s.Once("window menu: quick save", Where::Reading, [&] {
    EXPECT_EQ(Where::P().ReadOffset(), offA);
    loadedFace = platform::HostProbe::TexturePixel(run.host, kFaceX, kFaceY);
    EXPECT_EQ(e2e::Digest(run.host, kLinesLeft, kLinesTop, kLinesRight, kLinesBottom), textA)
        << "the loaded page does not look as it did when it was saved";
    quickLoadEnabledBefore = f->FWinMenu->IsItemEnabled(wcQuickLoad);
    offQuick = Where::P().ReadOffset();
    s.ClickItem(f->FWinMenu.get(), wcQuickSave);
  });
  s.Add("read a page on", Where::Reading, ReadUntil(run.window, idA + 2));
  s.Once("window menu: quick load", Where::Reading, [&] {
    quickLoadEnabledAfter = f->FWinMenu->IsItemEnabled(wcQuickLoad);
    s.ClickItem(f->FWinMenu.get(), wcQuickLoad);
  });
  s.Once("note the quick-loaded place", Where::Reading, [&] { offAfterQuickLoad = Where::P().ReadOffset(); });
  // Back to the title through the system menu and its question.
  sysMenuItem(scTitle);
  s.Once("title dialog: yes", Where::Dialog, [&] { s.ClickItem(f->FDialog.get(), 0); });
  s.Once("title: shown again", Where::Title, [] {});

  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();

  // Both saves were written where they were asked for, and the screen showed the new one.
  EXPECT_TRUE(std::filesystem::exists(saves + "Zarel10.Sav"));
  EXPECT_TRUE(std::filesystem::exists(saves + "Zarel1.Sav"));
  EXPECT_NE(savedSlot, emptySlot);
  EXPECT_GT(idB, idA);
  EXPECT_NE(loadedFace, noFace) << "the loaded page shows no face";
  // The save/load screen lies over the game darkened to half.
  EXPECT_LT(Brightness(darkSky), Brightness(gameSky) * 6 / 10) << std::hex << darkSky << " " << gameSky;
  // The load screen opened on the first page: its first slot is the newest file, or as new.
  EXPECT_EQ(openedOnPage, 0);
  EXPECT_EQ(openedSelected, 0);
  EXPECT_TRUE(loadBlockedOnEmpty);
  // The quick save enabled its load; the quick load went back to the page it saved.
  EXPECT_FALSE(quickLoadEnabledBefore);
  EXPECT_TRUE(quickLoadEnabledAfter);
  EXPECT_TRUE(std::filesystem::exists(saves + "Zarel20.Sav"));
  EXPECT_EQ(offAfterQuickLoad, offQuick);
}

// The window menu's other items (the backlog has a run of its own, e2e_backlog_test.cpp) and the
// system menu's settings and exit; full screen and back from the settings page.
TEST_F(SampleGameRun, WindowMenuVoiceAutoSkipAndSystemMenu) {
  Program run(root);
  StepScript s(run.window, 6000);
  TMainForm*& f = MainForm;
  auto voices = [&] {
    return std::count_if(run.sound.calls.begin(), run.sound.calls.end(),
                         [](const auto& c) { return c.first == "RV_PlayVoice"; });
  };
  auto sysMenuItem = [&](int item) {
    s.Once("window menu: system menu", Where::Reading, [&] { s.ClickItem(f->FWinMenu.get(), wcSystemMenu); });
    s.Once("system menu item", Where::SysMenuOpen, [&, item] { s.ClickItem(f->FSysMenu.get(), item); });
  };
  auto settings = [&] { return f->FMode == smSettings && f->FSettingsMenu; };

  long voicesBefore = 0, voicesAfter = 0;
  uint32_t idAutoStart = 0, idSkipStart = 0;
  size_t offQuick = 0;
  int autoStartFrame = 0, autoFrames = 0, skipStartFrame = 0, skipFrames = 0;
  bool autoChecked = false, skipStillOn = false, skipOffChecked = true;
  bool fullScreen = false, windowedAgain = false, settingsFromGame = false, sysMenuClosed = false;

  s.Once("title: start", Where::Title, [&] { s.ClickItem(f->FTitleMenu.get(), 0); });
  s.Add("read to the first spoken page", Where::Reading, ReadUntil(run.window, 3));
  // The voice of the page on show plays again.
  s.Once("window menu: replay the voice", Where::Reading, [&] {
    voicesBefore = voices();
    s.ClickItem(f->FWinMenu.get(), wcReplayVoice);
  });
  s.Once("window menu: quick save", Where::Reading, [&] {
    voicesAfter = voices();
    offQuick = Where::P().ReadOffset();
    s.ClickItem(f->FWinMenu.get(), wcQuickSave);
  });
  // The settings page from the game: voices off (auto mode waits for a voice to end, and the
  // voice plays in real time), skipping of unread text, full screen and back, then back into
  // the game.
  sysMenuItem(scSettings);
  s.Once("settings: voices off", settings, [&] {
    settingsFromGame = !f->FSettingsOverTitle;
    s.ClickItem(f->FSettingsMenu.get(), "effect2_off");
  });
  s.Once("settings: skip unread text too", settings, [&] { s.ClickItem(f->FSettingsMenu.get(), "skip_02"); });
  s.Once("settings: full screen", settings, [&] { s.ClickItem(f->FSettingsMenu.get(), "screen_02"); });
  s.Once("settings: windowed", [&] { return settings() && f->FFullScreen; }, [&] {
    fullScreen = run.host.IsFullScreen();
    s.ClickItem(f->FSettingsMenu.get(), "screen_01");
  });
  s.Once("settings: close", [&] { return settings() && !f->FFullScreen; }, [&] {
    windowedAgain = !run.host.IsFullScreen();
    s.ClickItem(f->FSettingsMenu.get(), "select_01");
  });
  // Auto mode reads on without clicks.
  s.Once("window menu: auto", Where::Reading, [&] { s.ClickItem(f->FWinMenu.get(), wcAuto); });
  s.Once("auto: on", [&] { return Where::P().AutoMode; }, [&] {
    autoChecked = f->FWinMenu->IsItemChecked(wcAuto);
    idAutoStart = Where::P().TextId;
    autoStartFrame = s.Frames();
  });
  s.Once("auto: two pages on", [&] { return Where::Reading() && Where::P().TextId >= idAutoStart + 2; }, [&] {
    autoFrames = s.Frames() - autoStartFrame;
    s.ClickItem(f->FWinMenu.get(), wcAuto);
  });
  // Skipping runs over text read before: back to the quick save, then skip.
  s.Once("auto: off; quick load", [&] { return Where::Reading() && !Where::P().AutoMode; },
         [&] { s.ClickItem(f->FWinMenu.get(), wcQuickLoad); });
  s.Once("window menu: skip", [&] { return Where::Reading() && Where::P().ReadOffset() == offQuick; }, [&] {
    skipStartFrame = s.Frames();
    idSkipStart = Where::P().TextId;
    s.ClickItem(f->FWinMenu.get(), wcSkip);
  });
  // Skipping stops by itself at unread text or a choice; while it lasts a right click stops it.
  s.Once("skip: two pages on", [&] { return f->FMode == smGame && Where::P().TextId >= idSkipStart + 2; }, [&] {
    skipFrames = s.Frames() - skipStartFrame;
    skipStillOn = Where::P().SkipOn;
    if (skipStillOn) run.window.PushClick(400, 300, SDL_BUTTON_RIGHT);
  });
  s.Once("skip: off", [&] { return !Where::P().SkipOn; }, [&] { skipOffChecked = f->FWinMenu->IsItemChecked(wcSkip); });
  // The system menu's close item puts it away and gives the game back.
  s.Once("window menu: system menu", Where::Playing, [&] { s.ClickItem(f->FWinMenu.get(), wcSystemMenu); });
  s.Once("system menu: close", Where::SysMenuOpen, [&] { s.ClickItem(f->FSysMenu.get(), scClose); });
  s.Once("system menu closed", Where::Playing, [&] { sysMenuClosed = !f->FSysMenu->Visible; });
  // The exit question answered no leaves the game as it was.
  s.Once("window menu: system menu", Where::Playing, [&] { s.ClickItem(f->FWinMenu.get(), wcSystemMenu); });
  s.Once("system menu: exit", Where::SysMenuOpen, [&] { s.ClickItem(f->FSysMenu.get(), scExit); });
  s.Once("exit dialog: no", Where::Dialog, [&] { s.ClickItem(f->FDialog.get(), 1); });
  s.Once("back in the game", Where::Playing, [] {});

  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();

  EXPECT_EQ(voicesAfter, voicesBefore + 1);
  EXPECT_TRUE(settingsFromGame);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(windowedAgain);
  // Auto mode turned two pages by itself; skipping (no click meanwhile) went faster.
  EXPECT_TRUE(autoChecked);
  EXPECT_GT(autoFrames, 0);
  EXPECT_GT(skipFrames, 0);
  EXPECT_LT(skipFrames, autoFrames);
  EXPECT_FALSE(skipOffChecked);  // the item's mark follows skipping off, by a right click or by itself
  EXPECT_TRUE(sysMenuClosed);
}

// With skipping set to text already read, the skip item clicked on the first page (never read)
// turns nothing on, and its mark and look stay those of skipping off.
TEST_F(SampleGameRun, SkipItemOnUnreadTextStaysUnchecked) {
  Program run(root);
  StepScript s(run.window, 2000);
  TMainForm*& f = MainForm;
  auto item = [&] {
    const TDIBUnit* n = f->FWinMenu->GetNormalPicture(wcSkip);
    return e2e::Digest(run.host, n->X, n->Y, n->X + n->Width, n->Y + n->Height);
  };
  uint64_t before = 0, after = 0;
  uint32_t id = 0, idAfter = 0;
  size_t offset = 0, offsetAfter = 0;
  bool checked = true, skipOn = true;
  auto settings = [&] { return f->FMode == smSettings && f->FSettingsMenu; };
  s.Once("title: settings", Where::Title, [&] { s.ClickItem(f->FTitleMenu.get(), 3); });
  s.Once("settings: skip read text only", settings, [&] { s.ClickItem(f->FSettingsMenu.get(), "skip_01"); });
  s.Once("settings: close", [&] { return settings() && Where::P().SkipReadOnly; },
         [&] { s.ClickItem(f->FSettingsMenu.get(), "select_01"); });
  s.Once("title: start", Where::Title, [&] { s.ClickItem(f->FTitleMenu.get(), 0); });
  s.Once("first page: pointer away", Where::Reading, [&] { run.window.PushMove(kSkyX, kSkyY); });
  s.Once("window menu: skip", Where::Reading, [&] {
    before = item();
    id = Where::P().TextId;
    offset = Where::P().ReadOffset();
    s.ClickItem(f->FWinMenu.get(), wcSkip);
  });
  s.Once("pointer away again", Where::Playing, [&] { run.window.PushMove(kSkyX, kSkyY); });
  s.Once("look", Where::Playing, [&] {
    after = item();
    checked = f->FWinMenu->IsItemChecked(wcSkip);
    skipOn = Where::P().SkipOn;
    idAfter = Where::P().TextId;
    offsetAfter = Where::P().ReadOffset();
  });
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();
  EXPECT_FALSE(skipOn);
  EXPECT_FALSE(checked);
  EXPECT_EQ(after, before) << "the skip item shows another look";
  EXPECT_EQ(idAfter, id);
  EXPECT_EQ(offsetAfter, offset);
}

}  // namespace
