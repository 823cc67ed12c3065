// The title's load item on the sample game, through the main routine and the real window: a game
// saved into a slot of the save/load screen's second page, the way back to the title, then the
// title's load item, that page and slot, and the game goes on at the page it was saved on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "save/save_panel.h"
#include "shell/main.h"

namespace {

using e2e::Program;
using e2e::SampleGameRun;
using e2e::StepScript;

constexpr int kTitleStart = 0, kTitleLoad = 1;
constexpr int kSlot = 2;  // the third slot of a page
// The message window's lines, right of the face and below the plate.
constexpr int kLinesLeft = 260, kLinesTop = 466, kLinesRight = 700, kLinesBottom = 590;

TMainForm& F() { return *MainForm; }
TScnPlay& P() { return *MainForm->FPlayer; }
bool Title() { return F().FMode == smTitle && F().FSubState == 3 && F().FTitleMenu && !F().FTitleMenu->Locked; }
bool Reading() {
  return F().FMode == smGame && e2e::WaitsForTheUser(P()) && !P().Suspended && F().FWinMenu && F().FWinMenu->Active &&
         !F().FWinMenu->Locked;
}
bool Panel(bool save) { return F().FMode == smSaveLoad && F().FSavePanel && F().FSavePanel->IsOpen && F().FSavePanel->SaveMode == save; }

TEST_F(SampleGameRun, TheTitlesLoadItemLoadsASlotSavedEarlierAndLandsOnItsPage) {
  Program run(root);
  StepScript s(run.window, 4000);
  // The scenario file and the read position in it (the current text id is no part of a save).
  using Place = std::pair<std::string, size_t>;
  auto place = [] { return Place{P().ScenarioName, P().ReadOffset()}; };
  Place saved{}, loaded{};
  uint64_t savedLines = 0, loadedLines = 0;
  bool openedInLoadMode = false, titleAfterSave = false;

  s.Once("title: start", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleStart); });
  s.Add("read to the third page", Reading, [&, last = Place{}]() mutable {
    if (P().TextId >= 3) return true;
    if (place() != last) {
      last = place();
      run.window.PushClick(400, 300);
    }
    return false;
  });
  s.Once("window menu: system menu", Reading, [&] {
    saved = place();
    savedLines = e2e::Digest(run.host, kLinesLeft, kLinesTop, kLinesRight, kLinesBottom);
    s.ClickItem(F().FWinMenu.get(), wcSystemMenu);
  });
  s.Once("system menu: save", [] { return F().FSysMenu && F().FSysMenu->Visible && F().FSysMenu->Active; },
         [&] { s.ClickItem(F().FSysMenu.get(), scSave); });
  s.Once("save screen: page 2", [] { return Panel(true); }, [&] { s.ClickItem(F().FSavePanel->SaveMenu.get(), "P2"); });
  s.Once("save screen: the slot", [] { return Panel(true) && F().FSavePanel->Page == 1; },
         [&] { s.ClickItem(F().FSavePanel->PageMenu.get(), kSlot); });
  s.Once("save screen: execute", [] { return Panel(true) && F().FSavePanel->Selected == kSlot; },
         [&] { s.ClickItem(F().FSavePanel->SaveMenu.get(), "EXEC"); });
  s.Once("save screen: back", [] { return Panel(true) && F().FSavePanel->Selected == -1; },
         [&] { s.ClickItem(F().FSavePanel->SaveMenu.get(), "BACK"); });
  // Read on, so that the load has somewhere to go back from, then to the title.
  s.Add("read a page on", Reading, [&] {
    if (place() != saved) return true;
    run.window.PushClick(400, 300);
    return false;
  });
  s.Once("window menu: system menu", Reading, [&] { s.ClickItem(F().FWinMenu.get(), wcSystemMenu); });
  s.Once("system menu: title", [] { return F().FSysMenu && F().FSysMenu->Visible && F().FSysMenu->Active; },
         [&] { s.ClickItem(F().FSysMenu.get(), scTitle); });
  s.Once("title dialog: yes", [] { return F().FMode == smDialog && F().FDialog; },
         [&] { s.ClickItem(F().FDialog.get(), 0); });
  // The title's load item, the page and the slot of the save.
  s.Once("title: load", Title, [&] {
    titleAfterSave = true;
    s.ClickItem(F().FTitleMenu.get(), kTitleLoad);
  });
  s.Once("load screen: page 2", [] { return F().FMode == smSaveLoad && F().FSavePanel && F().FSavePanel->IsOpen; },
         [&] {
           openedInLoadMode = !F().FSavePanel->SaveMode;
           s.ClickItem(F().FSavePanel->SaveMenu.get(), "P2");
         });
  s.Once("load screen: the slot", [] { return Panel(false) && F().FSavePanel->Page == 1; },
         [&] { s.ClickItem(F().FSavePanel->PageMenu.get(), kSlot); });
  s.Once("load screen: execute", [] { return Panel(false) && F().FSavePanel->Selected == kSlot; },
         [&] { s.ClickItem(F().FSavePanel->SaveMenu.get(), "EXEC"); });
  s.Once("game: the loaded page", Reading, [&] {
    loaded = place();
    loadedLines = e2e::Digest(run.host, kLinesLeft, kLinesTop, kLinesRight, kLinesBottom);
  });

  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();
  EXPECT_TRUE(std::filesystem::exists(root + "/game/Saves/Zarel7.Sav"));  // page 2, slot 3
  EXPECT_TRUE(titleAfterSave);
  EXPECT_TRUE(openedInLoadMode);
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(loadedLines, savedLines) << "the loaded page does not show the saved page's lines";
}

}  // namespace
