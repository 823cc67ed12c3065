// Slots drawn from the save files' headers, damaged files shown as empty, and executing a save
// or a load on the selected slot.
#include "resources/dibunit.h"
#include "save_panel_fixture.h"
#include "shell/texts.h"

namespace savetest {
namespace {

using namespace platform;
using testsupport::SavePreviewRecord;

SaveHeaderSpec Spec(std::vector<SavePreviewRecord> previews, std::optional<uint8_t> count = {}) {
  SaveHeaderSpec s;
  s.title = "\x8e\x8e\x8c\xb1";  // 試験
  s.previews = std::move(previews);
  s.count = count;
  return s;
}

// Two files on one page whose slots must look the same (or must not).
struct PreviewCase {
  const char* what;
  SaveHeaderSpec a, b;
  bool same;
};

TEST_F(SavePanelTest, PreviewRecordsAreDrawnByTheirUnsignedLengths) {
  Started();
  const PreviewCase cases[] = {
      {"a count of 5 shows three lines", Spec({{"one"}, {"two"}, {"three"}, {"four"}}, 5),
       Spec({{"one"}, {"two"}, {"three"}}), true},
      {"the third line is drawn", Spec({{"one"}, {"two"}, {"three"}}), Spec({{"one"}, {"two"}}), false},
      {"the line after a 150-byte record is its own", Spec({{"long", 9, 150}, {"next"}}),
       Spec({{"long", 9, 150}, {"nexx"}}), false},
      {"a 150-byte record is stepped over whole", Spec({{"long", 9, 150}, {"next"}}), Spec({{"long"}, {"next"}}), true},
      {"a zero length draws nothing and stays", Spec({{"one", 9, 0}, {"two"}}, 2), Spec({}), true},
      {"speaker lines look like text lines", Spec({{"name", '%'}}), Spec({{"name", 9}}), true},
      // A page's lines are stored with their inline codes; the slot shows them as typed.
      {"inline codes are not shown", Spec({{"one/n"}, {"tw/co"}}), Spec({{"one"}, {"two"}}), true},
      {"a link word shows its text", Spec({{"[Lab]c"}}), Spec({{"abc"}}), true},
      {"a ruby word shows its base characters", Spec({{"[12\x82\xdf]\x89\xd4."}}), Spec({{"\x89\xd4."}}), true},
      {"the text after a code is drawn", Spec({{"one/nx"}}), Spec({{"one"}}), false},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSave(1, c.a);
    WriteSave(2, c.b);
    Panel().Open(false);
    ASSERT_EQ(Panel().Page, 0);
    EXPECT_EQ(Panel().Empty[0], 0);
    EXPECT_EQ(Panel().Empty[1], 0);
    EXPECT_EQ(SlotPixels(0) == SlotPixels(1), c.same);
    Panel().Close();
  }
}

TEST_F(SavePanelTest, TitleAndThumbnailReachBothPicturesOfTheSlot) {
  Started();
  SaveHeaderSpec red = Spec({});
  red.thumbnailRgb = 0xFF0000;
  WriteSave(1, red);
  WriteSave(2, Spec({}));
  SaveHeaderSpec other = Spec({});
  other.title = "other";
  WriteSave(3, other);
  Panel().Open(false);
  for (TDIBUnit* u : {Panel().PageMenu->GetNormalPicture(0), Panel().PageMenu->GetFocusPicture(0)}) {
    EXPECT_EQ(menutest::PixelOf(*u, 10, 59), menutest::kRed);
    EXPECT_EQ(menutest::PixelOf(*u, 169, 178), menutest::kRed);
    EXPECT_NE(menutest::PixelOf(*u, 170, 178), menutest::kRed);
  }
  EXPECT_EQ(menutest::PixelOf(*Panel().PageMenu->GetNormalPicture(1), 10, 59), 0x336699u);
  EXPECT_NE(SlotPixels(1), SlotPixels(2));  // only the titles differ
}

// Files the screen must show as empty slots, without reading past what they hold.
TEST_F(SavePanelTest, DamagedFilesShowAsEmptySlots) {
  Started();
  SaveHeaderSpec wrongMagic = Spec({{"one"}});
  wrongMagic.magic = "ZRL0";
  SaveHeaderSpec shortHeader = Spec({{"one"}});
  shortHeader.size = 100;
  SaveHeaderSpec magicOnly = Spec({});
  magicOnly.size = 4;
  WriteSave(1, wrongMagic);
  WriteSave(2, shortHeader);
  WriteSave(3, magicOnly);
  Panel().Open(false);
  EXPECT_EQ(Panel().Selected, -1);  // none of them is a save
  const std::vector<uint8_t> missing = SlotPixels(3);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Panel().Empty[s], 1);
    EXPECT_EQ(SlotPixels(s), missing);
  }
}

TEST_F(SavePanelTest, OddPreviewBlocksAreShownSafely) {
  Started();
  // Records whose lengths run off the end of the block, and text without its zero byte.
  std::vector<uint8_t> header = testsupport::WriteSaveHeader(Spec({}));
  header[72] = 5;
  header[73] = 250;
  header[74] = 9;
  std::fill(header.begin() + 75, header.begin() + 328, uint8_t('A'));
  header[323] = 255;
  std::filesystem::create_directories(install + "/Saves");
  testsupport::WriteBytes(install + "/Saves/Zarel1.Sav", header);
  std::vector<uint8_t> shortThumbnail = testsupport::WriteSaveHeader(Spec({{"one"}}));
  shortThumbnail.resize(392 + 480 * 3);
  testsupport::WriteBytes(install + "/Saves/Zarel2.Sav", shortThumbnail);
  Panel().Open(false);
  EXPECT_EQ(Panel().Empty[0], 0);
  EXPECT_EQ(Panel().Empty[1], 0);
  // Three rows of the thumbnail were there; the rest is black, not the previous slot's picture.
  TDIBUnit& n = *Panel().PageMenu->GetNormalPicture(1);
  EXPECT_EQ(menutest::PixelOf(n, 10, 59 + 119), 0x336699u);
  EXPECT_EQ(menutest::PixelOf(n, 10, 59), 0u);
}

struct ExecCase {
  const char* what;
  bool save;
  bool fileInSlot;
  bool execEnabled;
};

TEST_F(SavePanelTest, LoadModeRefusesEmptySlotsAndSaveModeTakesAny) {
  Started();
  const ExecCase cases[] = {
      {"load, empty slot", false, false, false},
      {"load, saved slot", false, true, true},
      {"save, empty slot", true, false, true},
      {"save, saved slot", true, true, true},
  };
  for (const ExecCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(install + "/Saves/Zarel10.Sav");
    if (c.fileInSlot) WriteSave(10);
    Panel().Open(c.save);
    ASSERT_TRUE(Click(PageButton(2)));
    ASSERT_TRUE(Click(Slot(1)));
    EXPECT_EQ(Panel().Selected, 1);
    EXPECT_TRUE(Panel().PageMenu->IsItemChecked(1));
    EXPECT_EQ(ExecEnabled(), c.execEnabled);
    if (!c.execEnabled) {
      EXPECT_FALSE(Key(VK_RETURN));
      EXPECT_FALSE(Key(VK_NUMPAD0));
      Panel().Execute();
      EXPECT_TRUE(Panel().IsOpen);
    }
    // Another slot takes the check mark away from the first.
    ASSERT_TRUE(Click(Slot(3)));
    EXPECT_FALSE(Panel().PageMenu->IsItemChecked(1));
    EXPECT_TRUE(Panel().PageMenu->IsItemChecked(3));
    Panel().Close();
  }
}

TEST_F(SavePanelTest, LoadClosesTheScreen) {
  Started();
  WriteSave(6);
  Panel().Open(false);
  ASSERT_EQ(Panel().Selected, 1);
  EXPECT_TRUE(Key(VK_RETURN));
  EXPECT_FALSE(Panel().IsOpen);
  EXPECT_EQ(Panel().ScreenCopy, nullptr);
}

// In save mode "EXEC" saves, writes the settings file and redraws the page from the files.
TEST_F(SavePanelTest, SaveRedrawsThePage) {
  TMainForm& f = Started();
  Panel().Open(true);
  ASSERT_TRUE(Click(Slot(2)));
  ASSERT_TRUE(ExecEnabled());
  std::filesystem::remove(install + "/Saves/ZarelX.SAV");
  ASSERT_FALSE(std::filesystem::exists(install + "/Saves/Zarel3.Sav"));
  EXPECT_TRUE(Click(kExecButton));
  EXPECT_TRUE(std::filesystem::exists(install + "/Saves/Zarel3.Sav")) << "written by the save";
  EXPECT_TRUE(Panel().IsOpen);
  EXPECT_EQ(Panel().Page, 0);
  EXPECT_EQ(Panel().Selected, -1);
  EXPECT_FALSE(ExecEnabled());
  EXPECT_EQ(Panel().Empty[2], 0);
  EXPECT_TRUE(std::filesystem::exists(install + "/Saves/ZarelX.SAV"));
  EXPECT_TRUE(f.FPlayer->Dirty);
}

// A load brings the saved game back into the game mode. A file whose header the screen shows but
// which the loader refuses closes the screen back onto the game or the title as it was, working,
// and the reader is told.
TEST_F(SavePanelTest, LoadResumesTheSavedGameOrClosesBackWhereTheReaderWas) {
  struct Case {
    const char* what;
    bool refused;
    bool fromTitle;
  } cases[] = {{"saved game", false, false}, {"refused, over the game", true, false},
               {"refused, over the title", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMainForm& f = Started();
    TScnPlay& p = *f.FPlayer;
    f.StartScenarioFile(titlescreen::kFirstScenario);
    f.IdleFrame();
    ASSERT_TRUE(p.Running);
    ASSERT_EQ(p.Flags[1], 1);
    f.OpenSaveLoadPanel(true);
    ASSERT_TRUE(Click(Slot(2)));
    ASSERT_TRUE(Click(kExecButton));
    ASSERT_TRUE(Key(VK_ESCAPE));
    if (c.refused) WriteSave(3);  // a header the screen shows, but no game behind it
    if (c.fromTitle) {
      f.GoToTitle(false);
      f.IdleFrame();
      ASSERT_EQ(f.FSubState, 3);
    }
    ASSERT_EQ(f.FMode, c.fromTitle ? smTitle : smGame);
    p.Flags[1] = 0;  // only a load brings it back
    const bool wasRunning = p.Running;
    TDIBUnit* screen = f.FBox->ScreenUnit.get();
    const std::vector<uint8_t> before(screen->Pixels, screen->Pixels + size_t(screen->Stride) * 600);
    messages.shown.clear();

    f.OpenSaveLoadPanel(false);
    ASSERT_EQ(Panel().Selected, 2);
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_FALSE(f.SavePanelOpen());
    if (!c.refused) {
      EXPECT_TRUE(messages.shown.empty());
      EXPECT_EQ(f.FMode, smGame);
      EXPECT_TRUE(p.Running);
      EXPECT_FALSE(p.Suspended);
      EXPECT_EQ(p.Flags[1], 1);
      EXPECT_FALSE(f.FWinMenu->Locked);
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, shelltext::kCannotLoad);
      EXPECT_EQ(f.FMode, c.fromTitle ? smTitle : smGame);
      EXPECT_EQ(p.Running, wasRunning);
      EXPECT_EQ(p.Flags[1], 0);
      if (c.fromTitle) {
        EXPECT_EQ(f.FSubState, 3);
        ASSERT_TRUE(f.FTitleMenu);
        EXPECT_FALSE(f.FTitleMenu->Locked);
        // The title still answers: its start item starts the game.
        TFormEvents events(f, application);
        events.MouseMove(0, ButtonX(), ButtonY(0));
        events.MouseDown(0, platform::ssLeft, ButtonX(), ButtonY(0));
        EXPECT_EQ(f.FMode, smGame);
        EXPECT_TRUE(p.Running);
      } else {
        EXPECT_EQ(std::vector<uint8_t>(screen->Pixels, screen->Pixels + size_t(screen->Stride) * 600), before)
            << "the game's screen is back under the message";
        EXPECT_FALSE(f.FWinMenu->Locked);
        EXPECT_FALSE(f.FSysMenu->Locked);
      }
    }
    form.reset();
  }
}

TEST_F(SavePanelTest, DoubleClickExecutesWhileItemZeroIsEnabled) {
  Started();
  WriteSave(30);
  WriteSave(2);
  Panel().Open(true);
  Panel().Page = 7;  // file 30 is its second slot
  Panel().ShowPage();
  Panel().SelectSlot(1);
  std::filesystem::remove(install + "/Saves/ZarelX.SAV");
  Panel().DblClick();  // item 0 is disabled here: nothing
  EXPECT_EQ(Panel().Selected, 1);
  EXPECT_FALSE(std::filesystem::exists(install + "/Saves/ZarelX.SAV"));
  Panel().Close();
  Panel().Open(false);  // opens on file 2
  ASSERT_EQ(Panel().Selected, 1);
  Panel().DblClick();
  EXPECT_FALSE(Panel().IsOpen);
}

TEST(SavePanelNames, FileNamesAndDates) {
  EXPECT_EQ(TSavePanel::SaveFileName(7), "Saves\\Zarel7.Sav");
  EXPECT_EQ(TSavePanel::SaveFileName(48), "Saves\\Zarel48.Sav");
  EXPECT_EQ(TSavePanel::FileNumber(4, 3), 20);
  EXPECT_EQ(TSavePanel::FileNumber(11, 3), 48);
  const struct {
    uint32_t age;
    const char* text;
  } dates[] = {
      {(46u << 25) | (12u << 21) | (19u << 16) | (6u << 11) | (48u << 5) | 7u, "2026/12/19 06:48"},
      {(0u << 25) | (1u << 21) | (1u << 16), "1980/01/01 00:00"},
      {(127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u, "2107/12/31 23:59"},
  };
  for (const auto& d : dates) EXPECT_EQ(TSavePanel::FormatFileAge(d.age), d.text);
}

}  // namespace
}  // namespace savetest
