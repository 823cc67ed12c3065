// The backlog view: opening and closing over the game screen, the pages drawn, scrolling
// with the scroll bar, the voice icons and their replay.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphics/txtlayout.h"
#include "layers_fixture.h"
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "support/fake_sound.h"
#include "support/mbf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::WriteBM;

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";

// The layout "History": x 20, y 30, 20 lines of 24 pixels with 1 between; descent 3.
constexpr int32_t kLines = 20;
int32_t RowTop(int32_t row) { return 30 + row * 25; }

const std::vector<int> kLineColour = {7, 170, 7};     // B, G, R of text colour 7
const std::vector<int> kSpeakerColour = {9, 9, 230};  // text colour 9
const std::vector<int> kBlue = {255, 0, 0};
const std::vector<int> kCyan = {255, 255, 0};
const std::vector<int> kGameScreen = {10, 20, 200};
const std::vector<int> kHalfBg = {50, 50, 50};

// A voice reference of the pack.
Bytes Reference(uint32_t size, uint32_t offset) {
  Bytes b(20, 0);
  b[8] = 3;
  platform::PutU32(b.data() + 12, size);
  platform::PutU32(b.data() + 16, offset);
  return b;
}

class BacklogView : public AttachedPlayerTest {
 protected:
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    glyphs.fallback = FakeGlyphs::Block(16, 16, 64, 0, 16, 24);
    // The scroll bar: down and up buttons, the slider (its knob travels from y 40 to 520) and close.
    const Bytes bar = testsupport::WriteMBF({
        {"N_Down", WriteBM(Solid(20, 20, 32, 0, 200, 0, 770, 560))},
        {"N_Up", WriteBM(Solid(20, 20, 32, 0, 201, 0, 770, 10))},
        {"NV_Bar", WriteBM(Solid(20, 20, 32, 0, 202, 0, 770, 40))},
        {"SV_Bar", WriteBM(Solid(20, 20, 32, 0, 203, 0, 770, 520))},
        {"N_Close", WriteBM(Solid(20, 20, 32, 0, 204, 0, 740, 10))},
    });
    auto data = OpenArchive("data.arc", {
                                            {"DATA", "MainWin.bmp", WriteBM(Solid(800, 176, 32, 90, 90, 90))},
                                            {"DATA", "N_SEL.BMP", WriteBM(Solid(452, 52, 32, 90, 90, 90))},
                                            {"DATA", "VscrBar.mbf", bar},
                                        });
    box.CreateBuiltInLayouts(kGothic, data.get());
    player->DataArchive = std::move(data);
    player->LoadScrollBar("Data\\VscrBar.mbf");
    ASSERT_NE(player->ScrollBar, nullptr);
    ASSERT_EQ(player->ScrollBar->ItemCount(), 4);
    ASSERT_EQ(player->ScrollBar->GetItemName(2), "Bar");

    box.AntiAliasText = true;
    std::memcpy(box.TextPalette[7], "\x07\xaa\x07\x00", 4);
    std::memcpy(box.TextPalette[9], "\x09\x09\xe6\x00", 4);
    box.Fill(player->Bg, 100, 100, 100);
    box.Fill(nullptr, 200, 20, 10);  // the game screen: B,G,R 10,20,200

    vpkPath = TempPath("voices.vpk");
    ASSERT_TRUE(testsupport::WriteBytes(vpkPath, Bytes(4096, 0)));
    player->Sound = &sound;
    player->SetVoicePack(vpkPath);
    player->Running = true;
    player->WindowShown = true;
    player->OnWindowVisibleChange = [this](bool shown) { events.push_back(shown ? "shown" : "hidden"); };
    player->OnBacklogClose = [this](TScnPlay*) { events.push_back("closed"); };
    player->OnPresent = [this](TScnPlay*) { events.push_back("present"); };
  }

  int32_t First() { return player->ScrollBar->GetSliderValue(2); }

  // Whether a pixel of about the colour shows in the row's band, at x from `left`.
  bool RowShows(int32_t row, const std::vector<int>& colour, int32_t left = 0, int32_t right = 700) {
    for (int32_t y = RowTop(row); y < RowTop(row) + 25; ++y)
      for (int32_t x = left; x < right; ++x)
        if (Near(Pixel(nullptr, x, y), colour)) return true;
    return false;
  }
  // The rows of the page that show no text.
  std::set<int32_t> EmptyRows() {
    std::set<int32_t> out;
    for (int32_t row = 0; row < kLines; ++row)
      if (!RowShows(row, kLineColour) && !RowShows(row, kSpeakerColour)) out.insert(row);
    return out;
  }

  // `n` text lines with a page end after every 7th.
  void Lines(int n) {
    for (int i = 1; i <= n; ++i) player->AddBacklogLine(i % 7 == 0 ? "/" : "line " + std::to_string(i));
  }

  void Speaker(const std::string& name, const Bytes& ref) {
    std::memset(player->VoiceRef, 0, sizeof player->VoiceRef);
    std::memcpy(player->VoiceRef, ref.data(), ref.size());
    player->AddBacklogSpeaker(name);
  }

  FakeSoundLibrary sound;
  std::string vpkPath;
  std::vector<std::string> events;
};

TEST_F(BacklogView, OpensOverTheDarkenedScreenWithTheNewestPage) {
  Lines(30);
  player->ToggleBacklog();
  EXPECT_TRUE(player->BacklogOpen);
  EXPECT_TRUE(player->Suspended);
  EXPECT_FALSE(player->WindowShown);
  EXPECT_EQ(events, (std::vector<std::string>{"hidden", "present", "present"}));
  EXPECT_EQ(player->ScrollBar->GetSliderMax(2), 10);
  EXPECT_EQ(First(), 10);
  EXPECT_EQ(player->BacklogLayout, box.FindLayout("History"));
  EXPECT_EQ(player->BacklogLayout->TextRect.top, 8);
  EXPECT_EQ(player->BacklogLayout->TextRect.right, 20 + 25 * 24 + 50);

  // Entries 10-29 (the 11th line to the 30th): the page ends are lines 14, 21 and 28.
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{3, 10, 17}));
  EXPECT_TRUE(RowShows(0, kLineColour, 45, 46 + 16)) << "lines start 25 pixels in";
  EXPECT_FALSE(RowShows(0, kLineColour, 0, 44));
  EXPECT_TRUE(Near(Pixel(nullptr, 10, 300), kHalfBg)) << "the game screen is darkened";
  EXPECT_TRUE(Near(Pixel(nullptr, 30, 590), kHalfBg));
  EXPECT_TRUE(Near(Pixel(player->Msg, 10, 300), kGameScreen)) << "the screen under the view is kept";
  EXPECT_TRUE(Near(Pixel(nullptr, 775, 525), {0, 202, 0})) << "the bar is drawn with its knob at the bottom";
  EXPECT_TRUE(player->ScrollBar->Active);
  EXPECT_EQ(player->ScrollBar->DrawTarget, player->Work);
  EXPECT_EQ(box.TextColorIndex, 15);
}

TEST_F(BacklogView, LinesShowAsTypedWithoutTheirMarkup) {
  struct Case {
    std::string stored;
    std::vector<uint16_t> drawn;
  };
  const std::vector<Case> cases = {
      {"a/nb/r", {'a', 'b'}},
      {"x/cy/", {'x', 'y'}},
      // A ruby word: reading めぶ over the two base characters 芽吹, then く.
      {"[22\x82\xdf\x82\xd4]\x89\xe8\x90\x81\x82\xad", {0x89E8, 0x9081, 0x82AD}},
      {"[L\x8c\xea]c", {0x8CEA, 'c'}},  // a link word
      {"<12\x82\xa0\x82\xa2>e", {'e'}},
  };
  std::vector<uint16_t> want;
  for (const Case& c : cases) {
    player->AddBacklogLine(c.stored);
    want.insert(want.end(), c.drawn.begin(), c.drawn.end());
  }
  glyphs.calls.clear();
  player->OpenBacklog();
  std::vector<uint16_t> asked;
  for (const auto& call : glyphs.calls) asked.push_back(call.code);
  EXPECT_EQ(asked, want);
}

TEST_F(BacklogView, TheBarButtonsScrollOneLine) {
  Lines(30);
  player->OpenBacklog();
  player->BacklogBarSelect(1);
  EXPECT_EQ(First(), 9);
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{4, 11, 18}));
  player->BacklogBarSelect(0);
  EXPECT_EQ(First(), 10);
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{3, 10, 17}));
  player->BacklogBarSelect(0);
  EXPECT_EQ(First(), 10) << "the slider stops at its maximum";
  player->BacklogBarSelect(5);
  EXPECT_EQ(First(), 10);
  EXPECT_TRUE(player->BacklogOpen);

  // A press on the up button goes through the menu to the same place.
  TMenuMan& bar = *player->ScrollBar;
  sound.Clear();
  bar.HitTest(775, 15);
  EXPECT_TRUE(bar.MouseDown(nullptr, 0, 0, 775, 15));
  EXPECT_EQ(First(), 9);
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_PlayStaticWav(focus, 50)", "RV_PlayStaticWav(click, 50)"}));
}

// The bar has no base picture: the knob's old place is put back when it moves, and a line longer
// than the layout is cleared with its page. Scrolled away and back, the screen is as it was.
TEST_F(BacklogView, ScrollingAwayAndBackLeavesNoTrails) {
  for (int i = 0; i < 30; ++i) player->AddBacklogLine(i % 3 ? "line " + std::to_string(i) : std::string(63, 'W'));
  player->OpenBacklog();
  const TDIBUnit& screen = *box.ScreenUnit;
  auto bytes = [&] {
    return std::vector<uint8_t>(screen.Pixels, screen.Pixels + size_t(screen.Stride) * size_t(screen.Height));
  };
  const std::vector<uint8_t> newest = bytes();
  EXPECT_TRUE(RowShows(2, kLineColour, 700, 760)) << "a long line reaches past the layout";
  player->WheelUp();
  player->WheelUp();
  EXPECT_EQ(First(), 8);
  EXPECT_TRUE(Near(Pixel(nullptr, 775, 538), kHalfBg)) << "the knob's old place is repainted";
  player->WheelDown();
  player->WheelDown();
  EXPECT_EQ(First(), 10);
  EXPECT_TRUE(bytes() == newest);
}

TEST_F(BacklogView, DraggingTheSliderPicksTheFirstLine) {
  Lines(30);
  player->OpenBacklog();
  TMenuMan& bar = *player->ScrollBar;
  // The knob travels 480 pixels for 10 lines: 48 per line; it stands at the bottom.
  bar.HitTest(775, 525);
  ASSERT_TRUE(bar.MouseDown(nullptr, 0, 0, 775, 525));
  bar.MouseMove(nullptr, 0, 775, 40 + 48 * 4);
  EXPECT_EQ(First(), 4);
  player->DrawBacklogPage();
  // Entries 4-23: page ends at lines 7, 14 and 21.
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{2, 9, 16}));
}

TEST_F(BacklogView, FewEntriesShowFromTheTop) {
  Lines(10);
  player->OpenBacklog();
  EXPECT_EQ(player->ScrollBar->GetSliderMax(2), 0);
  EXPECT_EQ(First(), 0);
  std::set<int32_t> empty = {6};
  for (int32_t row = 10; row < kLines; ++row) empty.insert(row);
  EXPECT_EQ(EmptyRows(), empty);
  player->BacklogBarSelect(1);
  EXPECT_EQ(First(), 0);
}

// A bar once scrolled over a long backlog, opened again on a short one: nothing to scroll, so
// the knob rests at the top and dragging it leaves the page where it is.
TEST_F(BacklogView, AShortBacklogAfterALongOneCannotBeDraggedAway) {
  Lines(30);
  player->OpenBacklog();
  player->CloseBacklog();
  player->ClearHistory();
  Lines(10);
  player->OpenBacklog();
  TMenuMan& bar = *player->ScrollBar;
  const tagMENUITEM& knob = *bar.Items[2];
  EXPECT_EQ(knob.KnobOffset, 0);
  const int32_t y = knob.TrackStart + knob.KnobOffset + 5;
  bar.HitTest(775, y);
  ASSERT_TRUE(bar.MouseDown(nullptr, 0, 0, 775, y));
  bar.MouseMove(nullptr, 0, 775, 40 + 48 * 4);
  bar.MouseMove(nullptr, 0, 775, 530);
  EXPECT_EQ(First(), 0);
  EXPECT_EQ(knob.KnobOffset, 0);
  player->DrawBacklogPage();
  std::set<int32_t> empty = {6};
  for (int32_t row = 10; row < kLines; ++row) empty.insert(row);
  EXPECT_EQ(EmptyRows(), empty);
}

TEST_F(BacklogView, AWrappedRingShowsItsNewestEntries) {
  for (int i = 1; i <= 300; ++i) player->AddBacklogLine(i == 290 ? "/" : "x");
  player->OpenBacklog();
  EXPECT_EQ(First(), 236);
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{9})) << "line 290 is the 10th of the last 20";
}

TEST_F(BacklogView, ClosingBringsTheGameBack) {
  Lines(3);
  player->OpenBacklog();
  player->VoiceRef[16] = 5;
  events.clear();
  player->ToggleBacklog();
  EXPECT_FALSE(player->BacklogOpen);
  EXPECT_FALSE(player->Suspended);
  EXPECT_TRUE(player->WindowShown);
  EXPECT_FALSE(player->ScrollBar->Active);
  EXPECT_EQ(platform::GetU32(player->VoiceRef + 16), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "shown"}));
  EXPECT_TRUE(player->Dirty);
  EXPECT_TRUE(Near(Pixel(nullptr, 10, 300), kGameScreen));
  EXPECT_TRUE(Near(Pixel(nullptr, 100, RowTop(0) + 10), kGameScreen));
}

TEST_F(BacklogView, TheCloseItemCloses) {
  Lines(3);
  player->OpenBacklog();
  player->BacklogBarSelect(3);
  EXPECT_FALSE(player->BacklogOpen);
}

TEST_F(BacklogView, AnEmptyHistoryDoesNotOpen) {
  player->OpenBacklog();
  EXPECT_FALSE(player->BacklogOpen);
  EXPECT_TRUE(events.empty());
  player->ToggleBacklog();  // runs the closing steps instead
  EXPECT_FALSE(player->BacklogOpen);
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "shown"}));
}

TEST_F(BacklogView, ASuspendedPlayerShowsItsWindowFirst) {
  Lines(3);
  box.Fill(player->Msg, 1, 2, 3);
  player->SetSuspended(true);
  player->WindowShown = false;
  player->ToggleBacklog();
  EXPECT_EQ(events.front(), "shown");
  EXPECT_TRUE(player->BacklogOpen);
  EXPECT_TRUE(Near(Pixel(player->Msg, 10, 300), {3, 2, 1})) << "the screen kept under the view shows the window";
  EXPECT_TRUE(Near(Pixel(nullptr, 10, 300), kHalfBg));
}

TEST_F(BacklogView, AMissingScrollBarSetLeavesAnEmptyBar) {
  player->LoadScrollBar("Data\\Gone.mbf");
  ASSERT_NE(player->ScrollBar, nullptr);
  EXPECT_EQ(player->ScrollBar->ItemCount(), 0);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().text, kNotFound + "Data\\Gone.mbf");
  Lines(30);
  player->OpenBacklog();
  EXPECT_TRUE(player->BacklogOpen);
  EXPECT_EQ(EmptyRows(), (std::set<int32_t>{6, 13})) << "the page starts at the oldest entry";
}

// ---------------------------------------------------------------- voice icons

class BacklogIcons : public BacklogView {
 protected:
  // A speaker with a voice, two lines and a page end: an icon from row 0 to the page end.
  void VoicedPage() {
    Speaker("Aki", Reference(300, 1200));
    player->AddBacklogLine("hello");
    player->AddBacklogLine("there");
    player->AddBacklogLine("/");
  }
  // The frame's left edge lies at x 28, from y 29 down to 30 + 4 * 25 - 3 - 8.
  std::vector<int> LeftEdge() { return Pixel(nullptr, 28, 70); }
};

TEST_F(BacklogIcons, AVoicedSpeakerGetsAFrameDownToItsPageEnd) {
  VoicedPage();
  player->OpenBacklog();
  ASSERT_EQ(player->VoiceIconCount, 1);
  const TScnPlay::tagVOICEICON& icon = player->VoiceIcons[0];
  EXPECT_EQ(icon.State, 1);
  EXPECT_EQ(icon.Left, 28);
  EXPECT_EQ(icon.Right, 668);
  EXPECT_EQ(icon.Top, 29);
  EXPECT_EQ(icon.Bottom, 119);
  EXPECT_EQ(icon.Voice, player->BacklogEntry(0) + 10);
  EXPECT_TRUE(Near(LeftEdge(), kBlue));
  EXPECT_TRUE(RowShows(0, kSpeakerColour, 20, 40)) << "names start at the layout's x";
  EXPECT_TRUE(RowShows(1, kLineColour));
}

TEST_F(BacklogIcons, HoveringTurnsTheFrameCyanAndLeavingBlue) {
  VoicedPage();
  player->OpenBacklog();
  EXPECT_TRUE(player->HoverVoiceIcon(100, 60));
  EXPECT_EQ(player->HoveredVoiceIcon, 0);
  EXPECT_TRUE(Near(LeftEdge(), kCyan));
  EXPECT_TRUE(player->HoverVoiceIcon(700, 60));
  EXPECT_EQ(player->HoveredVoiceIcon, -1);
  EXPECT_TRUE(Near(LeftEdge(), kBlue));
  EXPECT_FALSE(player->HoverVoiceIcon(700, 61)) << "nothing left to redraw";
  EXPECT_FALSE(player->HoverVoiceIcon(100, 119)) << "the bottom is outside";
}

TEST_F(BacklogIcons, AClickOnAHoveredIconReplaysItsVoice) {
  player->AddBacklogLine("before");
  VoicedPage();
  player->OpenBacklog();
  player->HoverVoiceIcon(100, RowTop(1) + 5);
  ASSERT_EQ(player->HoveredVoiceIcon, 0);
  sound.Clear();
  player->ReplayHoveredVoiceIcon();
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_PlayVoice(" + vpkPath + ", 1200, 300, 100)"}));
  EXPECT_EQ(std::memcmp(player->VoiceRef, Reference(300, 1200).data(), 20), 0);
}

TEST_F(BacklogIcons, NothingIsReplayedWithoutAHoveredIcon) {
  VoicedPage();
  Speaker("Mute", Reference(0, 0));  // no voice
  player->AddBacklogLine("quiet");
  player->AddBacklogLine("/");
  player->OpenBacklog();
  EXPECT_EQ(player->VoiceIconCount, 1) << "a speaker without a voice gets no icon";
  player->HoverVoiceIcon(100, RowTop(5) + 5);
  EXPECT_EQ(player->HoveredVoiceIcon, -1);
  sound.Clear();
  player->ReplayHoveredVoiceIcon();
  EXPECT_TRUE(sound.Log().empty());
}

TEST_F(BacklogIcons, AnIconWhosePageEndIsNotShownStaysPending) {
  Lines(8);  // entries 0-7
  Speaker("Aki", Reference(300, 1200));
  for (int i = 0; i < 11; ++i) player->AddBacklogLine("text");  // entries 9-19
  player->AddBacklogLine("/");                                   // entry 20
  player->OpenBacklog();
  ASSERT_EQ(First(), 1);
  player->BacklogBarSelect(1);  // entries 0-19: the page end is beyond
  ASSERT_EQ(player->VoiceIconCount, 1);
  EXPECT_EQ(player->VoiceIcons[0].State, 0);
  EXPECT_FALSE(player->HoverVoiceIcon(100, RowTop(9) + 5));
  EXPECT_EQ(player->HoveredVoiceIcon, -1);
  player->BacklogBarSelect(0);  // one line further: entries 1-20
  ASSERT_EQ(player->VoiceIconCount, 1);
  EXPECT_EQ(player->VoiceIcons[0].State, 1);
  EXPECT_TRUE(player->HoverVoiceIcon(100, RowTop(8) + 5));
}

TEST_F(BacklogIcons, AReferenceCutOffByTheEntryEndMakesNoIcon) {
  // A speaker entry as another program might have saved it: the name leaves no room for the
  // 20 bytes after its '#'.
  player->AddBacklogLine("x");
  uint8_t* e = player->BacklogEntry(0);
  std::memset(e, 'n', 64);
  e[0] = '%';
  e[50] = 0;
  e[51] = '#';
  player->AddBacklogLine("/");
  player->OpenBacklog();
  EXPECT_EQ(player->VoiceIconCount, 0);
  EXPECT_TRUE(RowShows(0, kSpeakerColour));
}

TEST_F(BacklogIcons, AnEntryWithoutANulIsDrawnToItsEnd) {
  player->AddBacklogLine("x");
  std::memset(player->BacklogEntry(0), 'z', 64);
  player->OpenBacklog();
  EXPECT_TRUE(RowShows(0, kLineColour, 45 + 61 * 12, 45 + 62 * 12)) << "the line goes on to the entry's end";
}

}  // namespace
