// Opening the save/load screen on the newest save, moving among slots and pages by keys and by
// the save menu, and closing it.
#include "save_panel_fixture.h"

namespace savetest {
namespace {

using namespace platform;

// Pages and slots count from 0 and files from 1, four to a page: file = page * 4 + slot + 1. File
// 7 is therefore page 1, slot 2. A `selected` of -1 means no slot.
struct NewestCase {
  const char* what;
  std::vector<std::pair<int, int>> files;  // number, minutes
  int page;
  int selected;
};

// Only files 1 to 19 compete for the opening position. If none of them exists, the panel opens on
// page 0 with nothing selected, however new the files from 20 up are.
TEST_F(SavePanelTest, OpensOnTheNewestSaveOfTheFirstNineteen) {
  const NewestCase cases[] = {
      {"no save at all", {}, 0, -1},
      {"the newer of 3 and 7", {{3, 1}, {7, 5}}, 1, 2},
      {"the newer of 7 and 3", {{3, 9}, {7, 5}}, 0, 2},
      {"equal times keep the lower number", {{7, 5}, {3, 5}}, 0, 2},
      {"the quick save is never chosen", {{20, 9}}, 0, -1},
      {"nor the automatic saves", {{21, 1}, {22, 2}, {23, 3}, {24, 4}}, 0, -1},
      {"file 19 is", {{19, 1}, {20, 9}}, 4, 2},
  };
  for (const NewestCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Saves left from the previous case would compete with this one's. The window is built once,
    // in the first pass, and serves the later ones too.
    std::filesystem::remove_all(install + "/Saves");
    if (!form) Started();
    for (auto [n, minutes] : c.files) WriteSave(n, "t", minutes);
    Panel().Open(false);
    EXPECT_TRUE(Panel().IsOpen);
    EXPECT_EQ(Panel().Page, c.page);
    EXPECT_EQ(Panel().Selected, c.selected);
    EXPECT_EQ(ExecEnabled(), c.selected >= 0);  // load mode: the newest is a loadable file
    Panel().Close();
  }
}

TEST_F(SavePanelTest, ModeButtonsShowTheModeAndTheHeadingFollows) {
  Started();
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "load");
    Panel().Open(save);
    TMenuMan& m = *Panel().SaveMenu;
    // The button of the current mode carries the check mark, and the other one is disabled, so the
    // mode cannot be changed from inside the open panel.
    const int32_t mine = Item(save ? "SAVE" : "LOAD"), other = Item(save ? "LOAD" : "SAVE");
    EXPECT_TRUE(m.IsItemChecked(mine));
    EXPECT_FALSE(m.IsItemEnabled(other));
    // No save file was written, so neither mode opens with a slot selected and there is nothing to
    // execute.
    EXPECT_FALSE(ExecEnabled());
    // The heading part is drawn with the menu: red for save, blue for load.
    EXPECT_EQ(menutest::PixelOf(*form->FBox->ScreenUnit, 350, 20), save ? menutest::kRed : menutest::kBlue);
    // Clicking the enabled mode button flips its own mark and does nothing else.
    EXPECT_TRUE(Click(save ? kSaveButton : kLoadButton));
    EXPECT_FALSE(m.IsItemChecked(mine));
    EXPECT_TRUE(Panel().IsOpen);
    EXPECT_EQ(Panel().SaveMode, save);
    EXPECT_EQ(Panel().Page, 0);
    Panel().Close();
    // Closing releases both menus and the screen copy. The helpers that look up items go through
    // SaveMenu, so they may be called only while the panel is open.
    EXPECT_EQ(Panel().SaveMenu, nullptr);
    EXPECT_EQ(Panel().PageMenu, nullptr);
    EXPECT_EQ(Panel().ScreenCopy, nullptr);
  }
}

struct KeyCase {
  const char* what;
  int page, selected;  // before
  uint16_t key;
  bool handled;
  int pageAfter, selectedAfter;
};

TEST_F(SavePanelTest, KeysMoveAmongSlotsAndPages) {
  Started();
  // Up and down wrap within the four slots, and with nothing selected they enter at the last or
  // the first one. Left and right wrap over the twelve pages, 11 to 0 and 0 to 11, and drop the
  // selection. The numpad digits 8, 2, 6 and 4 act as the arrows.
  const KeyCase cases[] = {
      {"up from none", 0, -1, VK_UP, true, 0, 3},
      {"up from the first", 0, 0, VK_NUMPAD0 + 8, true, 0, 3},
      {"up", 0, 2, VK_UP, true, 0, 1},
      {"down from none", 0, -1, VK_DOWN, true, 0, 0},
      {"down from the last", 0, 3, VK_NUMPAD0 + 2, true, 0, 0},
      {"right", 3, 1, VK_RIGHT, true, 4, -1},
      {"right on page 12", 11, -1, VK_NUMPAD0 + 6, true, 0, -1},
      {"left on page 1", 0, 2, VK_LEFT, true, 11, -1},
      {"left", 5, -1, VK_NUMPAD0 + 4, true, 4, -1},
      {"enter with nothing selected", 0, -1, VK_RETURN, false, 0, -1},
      {"another key", 0, 1, 'A', false, 0, 1},
      {"space", 0, 1, VK_SPACE, false, 0, 1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Panel().Open(true);
    // ShowPage has to follow the assignment, so that the menus match the page before a slot on it
    // is selected.
    Panel().Page = c.page;
    Panel().ShowPage();
    // A case with -1 needs no call, since without save files Open selects nothing.
    if (c.selected >= 0) Panel().SelectSlot(c.selected);
    EXPECT_EQ(Key(c.key), c.handled);
    EXPECT_EQ(Panel().Page, c.pageAfter);
    EXPECT_EQ(Panel().Selected, c.selectedAfter);
    // The page buttons show the page.
    EXPECT_TRUE(Panel().SaveMenu->Items[size_t(c.pageAfter)]->Selected);
    Panel().Close();
  }
}

// The panel object exists as soon as the window does, but it has not been opened here. A result of
// false tells the caller that the event was not taken, and Close without an earlier Open must do
// no harm.
TEST_F(SavePanelTest, ClosedPanelTakesNothing) {
  Started();
  EXPECT_FALSE(Key(VK_UP));
  EXPECT_FALSE(Key(VK_ESCAPE));
  EXPECT_FALSE(Panel().MouseDown(nullptr, mbRight, 0, 1, 1));
  EXPECT_FALSE(Panel().MouseMove(nullptr, 0, 1, 1));
  Panel().DblClick();
  Panel().Close();
  EXPECT_FALSE(Panel().IsOpen);
}

TEST_F(SavePanelTest, EscNumpad9BackAndRightClickClose) {
  Started();
  // The right click lands at (700, 10), where the test menus have no button or slot, so it closes
  // the panel without needing an item under it.
  const std::function<void()> ways[] = {
      [&] { EXPECT_TRUE(Key(VK_ESCAPE)); },
      [&] { EXPECT_TRUE(Key(VK_NUMPAD0 + 9)); },
      [&] { EXPECT_TRUE(Click(kBackButton)); },
      [&] { EXPECT_TRUE(Panel().MouseDown(nullptr, mbRight, 0, 700, 10)); },
  };
  int i = 0;
  for (const auto& close : ways) {
    SCOPED_TRACE(i++);
    Panel().Open(false);
    close();
    EXPECT_FALSE(Panel().IsOpen);
    // The back button belongs to SaveMenu itself, yet that menu is already gone when MouseDown
    // returns.
    EXPECT_EQ(Panel().SaveMenu, nullptr);
  }
}

TEST_F(SavePanelTest, PageButtonsChangeThePageAndClearTheSelection) {
  Started();
  WriteSave(1);
  Panel().Open(false);
  EXPECT_EQ(Panel().Selected, 0);
  // Drops the sounds made while opening, so that the log below holds those of one click only.
  sound.Clear();
  EXPECT_TRUE(Click(PageButton(2)));
  EXPECT_EQ(Panel().Page, 2);
  EXPECT_EQ(Panel().Selected, -1);
  EXPECT_FALSE(ExecEnabled());
  // The save menu sounds its focus and its click; the page menus have no sound.
  EXPECT_EQ(sound.Log("RV_PlayStaticWav"),
            (std::vector<std::string>{"RV_PlayStaticWav(focus, 50)", "RV_PlayStaticWav(click, 50)"}));
  // The pointer now leaves the save menu for a slot, and neither that move nor the click may
  // sound.
  sound.Clear();
  EXPECT_TRUE(Click(Slot(0)));
  EXPECT_EQ(Panel().Selected, 0);
  EXPECT_EQ(sound.Count("RV_PlayStaticWav"), 0u);
  EXPECT_TRUE(Click(PageButton(11)));
  EXPECT_EQ(Panel().Page, 11);
  EXPECT_TRUE(Click(PageButton(0)));
  EXPECT_EQ(Panel().Page, 0);
}

// Page index 5 starts at file 5 * 4 + 1 = 21. The state of item 0 also decides whether a double
// click executes, so in save mode the pages from there on ignore double clicks.
TEST_F(SavePanelTest, ItemZeroIsDisabledInSaveModeFromPageSix) {
  Started();
  for (bool save : {true, false}) {
    Panel().Open(save);
    for (int page = 0; page < 12; ++page) {
      Panel().Page = page;
      Panel().ShowPage();
      EXPECT_EQ(Panel().SaveMenu->IsItemEnabled(0), !(save && page >= 5)) << save << " page " << page;
    }
    Panel().Close();
  }
}

// The shell opens the panel over the game (the busy cursor while it reads the slots), routes the
// window's events to it and locks its own menus.
TEST_F(SavePanelTest, ShellOpensThePanelAndRoutesEventsToIt) {
  TMainForm& f = Started();
  // File 5 is slot 0 of page 1, which is why the panel is expected on page 1 below.
  WriteSave(5);
  host.cursors.clear();
  f.OpenSaveLoadPanel(false);
  EXPECT_EQ(host.cursors, (std::vector<platform::CursorShape>{platform::CursorShape::Busy,
                                                              platform::CursorShape::Custom}));
  EXPECT_EQ(f.FMode, smSaveLoad);
  EXPECT_EQ(f.FReturnMode, smGame);
  EXPECT_TRUE(f.FPlayer->Suspended);
  EXPECT_TRUE(f.SavePanelOpen());
  EXPECT_EQ(Panel().Page, 1);
  // FormKeyDown takes the key by reference and sets it to 0 when the panel has used it; a key left
  // as it was is still free for others.
  uint16_t key = VK_RIGHT;
  f.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);  // taken
  EXPECT_EQ(Panel().Page, 2);
  key = 'A';
  f.FormKeyDown(key, 0);
  EXPECT_EQ(key, 'A');  // goes on to the player
  // Cleared first, so that the flag can only come from the slot click, which must ask for a redraw
  // without queueing a click for the player.
  f.FPlayer->Dirty = false;
  f.FormMouseMove(0, Slot(1).x, Slot(1).y);
  f.FormMouseDown(mbLeft, ssLeft, Slot(1).x, Slot(1).y);
  EXPECT_EQ(Panel().Selected, 1);
  EXPECT_TRUE(f.FPlayer->Dirty);
  EXPECT_FALSE(f.FPlayer->ClickQueued);
  f.FormMouseDown(mbRight, ssRight, 1, 1);
  EXPECT_FALSE(f.SavePanelOpen());
}

}  // namespace
}  // namespace savetest
