// Message windows: opening, layout records, hiding and showing, redrawing, removal, and pages
// whose stored bytes are damaged.
#include "msgwindow_fixture.h"
#include "graphics/soanm.h"
#include "support/bal_writer.h"

namespace {

using namespace wintest;

bool IsColour(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b) { return p[0] == b && p[1] == g && p[2] == r; }

TEST_F(WindowTest, FramedWindowOpenedHiddenShownAndRedrawn) {
  Asm a;
  a.TextId(1).Text(kA + kI).Wait(0).End();
  Begin(a);
  EXPECT_EQ(player.GetLayoutName(), kEvent);
  EXPECT_FALSE(player.Frameless);
  StepToTyping();
  // The frame is composed over "Bg" and reported.
  EXPECT_TRUE(IsColour(Px(5, 430), 40, 50, 60));
  EXPECT_TRUE(IsColour(Px(5, 420), 100, 110, 120));
  EXPECT_TRUE(player.WindowShown);
  EXPECT_TRUE(player.WindowDrawn);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(visible, (std::vector<bool>{true, true}));
  ASSERT_NE(player.CurrentPage, nullptr);
  EXPECT_EQ(player.CurrentPage->Flags, tagWINPAGE::kDrawn);
  EXPECT_EQ(player.CurrentPage->RecordCount, 1);
  player.TypingSpeed = 0;
  player.TypeStep();
  EXPECT_EQ(Drawn(), kA + kI);
  const std::vector<uint8_t> typed = ScreenBytes();

  // Hidden: the screen without the window; "Msg" keeps the screen with it.
  visible.clear();
  player.ToggleWindowHidden();
  EXPECT_TRUE(player.WindowHiddenByUser);
  EXPECT_FALSE(player.WindowShown);
  EXPECT_TRUE(IsColour(Px(5, 430), 100, 110, 120));
  EXPECT_EQ(toggles.back(), false);
  EXPECT_EQ(visible, std::vector<bool>{false});
  EXPECT_FALSE(player.Dirty);  // presented
  box.Fill(nullptr, 1, 2, 3);
  player.CaptureScreen();  // while hidden: "Msg" is left alone
  box.DrawUnit(nullptr, bg, 0, 0);
  player.ToggleWindowHidden();
  EXPECT_FALSE(player.WindowHiddenByUser);
  EXPECT_TRUE(player.WindowShown);
  EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
  EXPECT_EQ(ScreenBytes(), typed);

  // The screen rebuilt without the window: the frame and the page text come back, the play
  // mode stays.
  box.DrawUnit(nullptr, bg, 0, 0);
  player.Mode = PlayClickWait;
  player.RedrawWindows();
  EXPECT_EQ(Drawn(), kA + kI);
  EXPECT_EQ(player.Mode, PlayClickWait);
  EXPECT_EQ(ScreenBytes(), typed);
  EXPECT_EQ(drawn, 2);
}

TEST_F(WindowTest, RedrawLeavesTheTextOffWhenMoreTextForTheWindowFollows) {
  Asm a;
  a.TextId(1).Text(kA).Wait(0).TextId(2).Text(kI).End();
  Begin(a);
  StepToTyping();
  player.TypingSpeed = 0;
  player.TypeStep();
  player.Step(false);  // runs to the wait
  ASSERT_EQ(player.Mode, PlayWaitClick);
  Drawn();
  player.RedrawWindows();
  EXPECT_EQ(Drawn(), "");
  EXPECT_TRUE(IsColour(Px(5, 430), 40, 50, 60));
}

TEST_F(WindowTest, EachTextIdRestartsAFramedPage) {
  Asm a;
  a.TextId(1).Text(kA).TextId(2).Text(kI).Wait(0).End();
  player.SetTextSpeed(0);
  Begin(a);
  for (int i = 0; i < 4; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayWaitClick);
  const tagWINPAGE& page = *player.CurrentPage;
  EXPECT_EQ(page.RecordCount, 1);
  EXPECT_EQ(page.Buffer[1], 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.Buffer) + 2), kI);
  EXPECT_EQ(page.WritePos, page.Buffer[0]);
  EXPECT_EQ(drawn, 2);  // shown, then the frame composed again over the old text
}

TEST_F(WindowTest, FramelessPageAccumulatesLinesAndRedrawsThem) {
  Asm a;
  a.Layout("Plain").TextId(1).Text(kA).TextId(2).Text(kI + "ab").Wait(0).End();
  player.SetTextSpeed(0);
  Begin(a);
  for (int i = 0; i < 4; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayWaitClick);
  EXPECT_TRUE(player.Frameless);
  EXPECT_EQ(player.GetLayoutName(), "Plain");
  EXPECT_TRUE(IsColour(Px(5, 5), 50, 55, 60));  // "Bg" at half brightness
  tagWINPAGE& page = *player.CurrentPage;
  EXPECT_EQ(page.RecordCount, 2);
  EXPECT_EQ(frameless->Line, 2);
  // A speaker line stored in the page is drawn between brackets.
  Asm speaker;
  speaker.Speaker(kU, "");
  ScenarioRecord r;
  r.Assign(speaker.Data().data(), speaker.Data()[0]);
  ASSERT_TRUE(player.AppendPageRecord(&page, r));
  Drawn();
  box.Fill(nullptr, 0, 0, 0);
  player.RedrawWindows();
  EXPECT_EQ(Drawn(), kA + kI + "\x81\x79" + kU + "\x81\x7a");  // single bytes are not drawn
  EXPECT_EQ(frameless->Line, 3);
  EXPECT_EQ(player.Mode, PlayWaitClick);
  EXPECT_TRUE(IsColour(Px(5, 5), 50, 55, 60));
  EXPECT_EQ(box.EraseSource, msg);
}

TEST_F(WindowTest, FullPageBufferStoresNoMoreRecords) {
  Asm a;
  a.Layout("Plain");
  const std::string line(190, 'x');
  for (uint32_t i = 0; i < 14; ++i) a.TextId(i + 1).Text(line);
  a.Wait(0).End();
  player.SetTextSpeed(0);
  Begin(a);
  for (int i = 0; i < 40 && player.Mode != PlayWaitClick; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayWaitClick);
  const tagWINPAGE& page = *player.CurrentPage;
  const size_t record = 2 + line.size() + 1;
  EXPECT_EQ(page.RecordCount, int32_t(tagWINPAGE::kBufferSize / record));
  EXPECT_EQ(page.WritePos, page.RecordCount * record);
  player.RedrawWindows();
  EXPECT_EQ(frameless->Line, page.RecordCount);
}

TEST_F(WindowTest, LayoutRecordsSelectOpenAndRemoveWindows) {
  Begin(Asm().Wait(0).End());
  struct {
    std::string name;
    tagTXTLAYOUT* layout;
    bool frameless;
  } cases[] = {{"", framed, false}, {"Plain", frameless, true}, {"Unknown", framed, false}, {kSub, sub, false}};
  for (const auto& c : cases) {
    player.CurrentPage->RecordCount = 5;
    player.DoLayoutRecord(c.name);
    EXPECT_EQ(player.Layout, c.layout) << c.name;
    EXPECT_EQ(player.Frameless, c.frameless) << c.name;
    EXPECT_EQ(box.CurrentLayout, c.layout) << c.name;
    EXPECT_EQ(player.State.WindowCount, 1) << c.name;
    EXPECT_EQ(player.CurrentPage, &player.State.Pages[0]) << c.name;
    EXPECT_EQ(player.CurrentPage->LayoutIndex, c.layout->Index) << c.name;
    EXPECT_EQ(player.CurrentPage->RecordCount, 0) << c.name;
  }

  // Removing a layout without a page repaints its picture area and leaves the slots.
  player.DoLayoutRecord("");
  box.Fill(nullptr, 0, 0, 0);
  const tagWINPAGE kept = player.State.Pages[0];
  player.DoLayoutRecord("-" + kSub);
  EXPECT_TRUE(IsColour(Px(300, 100), 100, 110, 120));
  EXPECT_TRUE(IsColour(Px(499, 149), 100, 110, 120));
  EXPECT_TRUE(IsColour(Px(500, 100), 0, 0, 0));
  EXPECT_EQ(player.State.WindowCount, 1);
  EXPECT_EQ(0, std::memcmp(&player.State.Pages[0], &kept, sizeof kept));
  player.DoLayoutRecord("-Nothing");
  EXPECT_EQ(player.State.WindowCount, 1);

  // Removing the window of the page.
  player.DoLayoutRecord("-" + kEvent);
  EXPECT_EQ(player.State.WindowCount, 0);
  EXPECT_EQ(player.CurrentPage, nullptr);
  EXPECT_TRUE(IsColour(Px(5, 430), 100, 110, 120));

  // The next page is added for the first layout.
  tagWINPAGE* page = player.AddWindowPage(nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LayoutIndex, 0);
  EXPECT_EQ(page->Slot, 0);
  EXPECT_EQ(player.State.WindowCount, 1);
}

TEST_F(WindowTest, SubWindowRemoval) {
  Begin(Asm().Wait(0).End());
  player.RemoveSubWindow();  // the page is not the sub window's
  EXPECT_EQ(player.State.WindowCount, 1);
  player.DoLayoutRecord(kSub);
  tagWINPAGE* page = player.CurrentPage;
  box.Fill(nullptr, 0, 0, 0);
  player.RemoveSubWindow();
  EXPECT_EQ(player.State.WindowCount, 0);
  EXPECT_EQ(player.CurrentPage, page);
  EXPECT_TRUE(IsColour(Px(300, 100), 100, 110, 120));
}

TEST_F(WindowTest, WithoutLayoutsNothingOpens) {
  TDIBBox empty;
  empty.CreateScreen(800, 600);
  TScnPlay p;
  p.AttachBox(&empty);
  p.OpenWindowPage(nullptr);
  p.ShowWindow();
  EXPECT_EQ(p.CurrentPage, nullptr);
  EXPECT_EQ(p.GetLayoutName(), "Default");  // the compositor's own layout, taken at attach
  tagWINPAGE* page = p.AddWindowPage(nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LayoutIndex, -1);
  p.CurrentPage = page;
  p.Mode = PlayTyping;
  p.TypingSpeed = 0;
  p.TypeStep();
  EXPECT_EQ(p.Mode, PlayRun);
  p.RedrawWindows();
}

// Pages as a save file may bring them back: counts, indexes, write positions and length
// bytes that do not fit.
TEST_F(WindowTest, DamagedPagesAreRedrawnWithinTheirBuffers) {
  Begin(Asm().Wait(0).End());
  struct {
    int32_t windowCount;
    int16_t layoutIndex;
    int32_t records;
    uint32_t writePos;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {50, 1, 1000, 0xFFFFFFFF, {200, 9}},
      {3, 0, 1000, 4000, {4, 9, 0x82, 0xA0}},
      {1, 1, 1000, 2051, {1, 0, 0, 0}},
      {8, 99, 1, 10, {10, 9}},
      {-4, 0, 1, 10, {10, 9}},
  };
  for (const auto& c : cases) {
    for (auto& page : player.State.Pages) {
      page = tagWINPAGE{};
      page.LayoutIndex = c.layoutIndex;
      page.RecordCount = c.records;
      page.WritePos = c.writePos;
      std::memset(page.Buffer, 0x82, sizeof page.Buffer);  // lead bytes everywhere
      std::memcpy(page.Buffer, c.bytes.data(), c.bytes.size());
      std::memset(page.SpeakerName, 'n', sizeof page.SpeakerName);  // no final 0
    }
    player.State.WindowCount = c.windowCount;
    player.State.CurrentWindow = -3;
    player.RedrawWindows();
    player.OpenWindowPage(nullptr);
    EXPECT_EQ(player.CurrentPage, &player.State.Pages[0]);
  }
  EXPECT_EQ(TScnPlay::PageText(player.State.Pages[1].SpeakerName, tagWINPAGE::kSpeakerSize),
            std::string(64, 'n'));
}

// The click icon stands in the frame just after the text. When the wait ends it erases itself to
// what the screen held under it when the wait began: the frame, not the screen as it was before
// the window was drawn, nor the page before with its longer text.
TEST_F(WindowTest, TheClickIconErasesToTheFrameUnderIt) {
  balwriter::Table table;  // "クリック": a 4x4 red square, looping
  table.Sequences.push_back(
      {"\x83\x4e\x83\x8a\x83\x62\x83\x4e", {{balwriter::kImage, 0, 2}, {balwriter::kLoop, 0, 0}}});
  balwriter::Library lib;
  lib.Images.push_back(balwriter::Image8(4, 4, std::vector<uint8_t>(16, 1), {0x000000, 0xFF0000}));
  box.AddBal(balwriter::HandleFromBytes(balwriter::WriteBal(table, lib)), "CURSOR");
  for (const bool pageBefore : {false, true}) {
    SCOPED_TRACE(pageBefore ? "after a page of longer text" : "the first text");
    Asm a;
    if (pageBefore) a.TextId(1).Text(kKanji + kKanji + kKanji).PageEnd();
    a.TextId(2).Text(kA + "/c").Wait(0).End();
    player.SetTextSpeed(0);
    Begin(a);
    for (int i = 0; i < 20 && player.Mode != PlayClickWait; ++i) {
      if (player.Mode == PlayPageWait) player.MouseDown(0, 0, 10, 10);
      player.Step(true);
    }
    ASSERT_EQ(player.Mode, PlayClickWait);
    const int32_t x = player.ClickIcon->X, y = player.ClickIcon->Y;
    ASSERT_EQ(x, player.Layout->PenX + 8);
    ASSERT_TRUE(IsColour(Px(x + 1, y + 1), 255, 0, 0));
    player.MouseDown(0, 0, 10, 10);
    player.Step(true);
    EXPECT_EQ(player.ClickIcon->Frame, -1);
    for (int32_t row = y; row < y + 4; ++row)
      for (int32_t col = x; col < x + 4; ++col) ASSERT_TRUE(IsColour(Px(col, row), 40, 50, 60)) << col << "," << row;
  }
}

}  // namespace
