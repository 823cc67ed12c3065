// The drawers of stored text, link-word colours and the hover underline, and finishing a line.
#include "msgwindow_fixture.h"

namespace {

using namespace wintest;

// Whether any pixel of the rectangle is mostly red (link colour 5) or white-ish (colour 15).
bool AnyPixel(WindowTest& t, const LINKWORDS& w, bool red, const uint8_t* (WindowTest::*px)(int32_t, int32_t)) {
  for (int32_t y = w.Top; y < w.Bottom; ++y)
    for (int32_t x = w.Left; x < w.Right; ++x) {
      const uint8_t* p = (t.*px)(x, y);
      if (red ? (p[2] > 200 && p[0] < 100) : (p[0] > 200 && p[2] > 200)) return true;
    }
  return false;
}

class TypingDrawers : public WindowTest {
 public:
  using WindowTest::Px;
};

TEST_F(TypingDrawers, RubyLinkWordIsDrawnInLinkColourAndUnderlinedOnHover) {
  Asm a;
  a.TextId(1).Text("[20]" + kKanji + kAfter + "[20]" + kA + kI).Wait(0).End();
  Begin(a);
  StepToTyping();
  player.TypingSpeed = 0;
  player.TypeStep();
  ASSERT_EQ(player.LinkWords.size(), 2u);
  const LINKWORDS& first = *player.LinkWords[0];
  const LINKWORDS& second = *player.LinkWords[1];
  EXPECT_EQ(first.Left, 20);
  EXPECT_EQ(first.Top, 434);
  EXPECT_EQ(first.Right, 60);
  EXPECT_EQ(first.Bottom, 434 + 3 + 20 + 2);
  EXPECT_EQ(second.Left, 80);  // after 後
  EXPECT_TRUE(AnyPixel(*this, first, true, &TypingDrawers::Px));
  EXPECT_FALSE(AnyPixel(*this, first, false, &TypingDrawers::Px));

  const std::vector<uint8_t> before = ScreenBytes();
  player.HoverLinkWord(30, 440);
  EXPECT_EQ(player.HoveredLinkWord, &first);
  const int32_t lineY = first.Bottom - 2;
  EXPECT_NE(Px(first.Left, lineY)[0], before[size_t(box.ScreenUnit->Stride) * (599 - lineY) + first.Left * 3]);
  // Onto the second word: the first underline area comes back before the second is drawn.
  player.HoverLinkWord(90, 440);
  EXPECT_EQ(player.HoveredLinkWord, &second);
  for (int32_t x = first.Left; x <= first.Right; ++x)
    EXPECT_EQ(0, std::memcmp(Px(x, lineY), before.data() + size_t(box.ScreenUnit->Stride) * (599 - lineY) + x * 3, 3));
  // The rectangle is open: its edges do not hit.
  player.HoverLinkWord(second.Left, 440);
  EXPECT_EQ(player.HoveredLinkWord, nullptr);
  EXPECT_EQ(ScreenBytes(), before);
}

TEST_F(TypingDrawers, DrawTextRecordCapturesLinkWordsAcrossRecords) {
  Asm a;
  a.TextId(1).Text(kA + "[L" + kKanji).Text(kI + "]" + kU).Wait(0).End();
  Begin(a);
  StepToTyping();
  player.Mode = PlayWaitClick;
  // Draw both stored records the way a redraw does.
  const tagWINPAGE& page = *player.CurrentPage;
  ScenarioRecord r1, r2;
  r1.Assign(page.Buffer, page.Buffer[0]);
  Asm rec;
  rec.Text(kI + "]" + kU);
  r2.Assign(rec.Data().data(), rec.Data()[0]);
  Drawn();
  for (ScenarioRecord* r : {&r1, &r2}) {
    player.CurrentText = *r;
    box.BeginText(framed, framed->Line, reinterpret_cast<const char*>(player.CurrentText.Data()) + 2);
    player.DrawTextRecord(framed);
  }
  EXPECT_EQ(Drawn(), kA + kKanji + kI + kU);  // "[L" and "]" are not drawn
  ASSERT_EQ(player.LinkWords.size(), 1u);
  EXPECT_EQ(player.LinkWords[0]->Text, kKanji + kI);
  EXPECT_EQ(player.LinkWords[0]->Top, 434);
  EXPECT_EQ(player.LinkWords[0]->Bottom, 434 + 26 + 20 + 2);  // on the second line: no descent added
  EXPECT_EQ(framed->Line, 2);
  EXPECT_EQ(player.CaptureFlag, 0);
}

TEST_F(TypingDrawers, DrawTextRecordEndsAtCodesAndPausesWhenTheWindowIsFull) {
  Asm a;
  a.TextId(1).Text(kA).Wait(0).Layout("").End();
  Begin(a);
  StepToTyping();
  struct {
    std::string text;
    int32_t line;
    std::string drawn;
    int32_t mode;
    int pauses;
  } cases[] = {
      {kA + "/c" + kI, 0, kA, PlayRun, 0},
      {kA + "/l" + kI, 0, kA, PlayRun, 0},
      {kA + "/n" + kI + "<12" + kKana + ">", 0, kA + kI + "<12" + kKana + ">", PlayRun, 0},
      {"[x" + kA, 0, kA, PlayRun, 0},
      {kA, 2, kA, PlayWaitClick, 1},  // the window's last line
  };
  for (const auto& c : cases) {
    pauses = 0;
    Drawn();
    player.CurrentText = ScenarioRecord();
    Asm rec;
    rec.Text(c.text);
    player.CurrentText.Assign(rec.Data().data(), rec.Data()[0]);
    box.BeginText(framed, c.line, reinterpret_cast<const char*>(player.CurrentText.Data()) + 2);
    player.DrawTextRecord(framed);
    EXPECT_EQ(Drawn(), c.drawn) << c.text;
    EXPECT_EQ(player.Mode, c.mode) << c.text;
    EXPECT_EQ(framed->Line, c.line + 1) << c.text;
    EXPECT_EQ(pauses, c.pauses) << c.text;
  }
}

TEST_F(TypingDrawers, DrawTextLineDrawsOnlyDoubleByteCharactersUpToASlash) {
  Begin(Asm().Wait(0).End());
  struct {
    std::string text;
    std::string drawn;
    size_t links;
  } cases[] = {
      {"abc" + kA, kA, 0},
      {kA + "/c" + kI, kA, 0},
      {kA + "[L" + kI, kA, 0},
      {"[20]" + kKanji + kA, kKanji + kA, 1},
      {kA + "[22" + kKana + "]" + kI, kA + kI, 1},  // the text ends inside the word
      {kA + "<12" + kKana + ">" + kI, kA + kI, 0},
      {kA + "<02" + kI, kA, 0},
      {kA + "\x82", kA, 0},
  };
  for (const auto& c : cases) {
    player.FreeLinkWords();
    Drawn();
    box.BeginText(frameless, 0, c.text.c_str());
    player.DrawTextLine(frameless, c.text.c_str());
    EXPECT_EQ(Drawn(), c.drawn) << c.text;
    EXPECT_EQ(player.LinkWords.size(), c.links) << c.text;
  }
}

TEST_F(TypingDrawers, AStoredLineDrawsItsLinkWordAndWhatFollows) {
  Begin(Asm().Wait(0).End());
  struct {
    std::string text;
    std::string drawn;
    int colourAfter;
  } cases[] = {
      {kA + "[L" + kI + "]" + kU, kA + kI + kU, 15},
      {kA + "[L" + kI, kA + kI, 5},  // the word runs to the end of the line
      {kA + "/c" + "[L" + kI + "]", kA, 15},
      {kA + "/l" + kI, kA + kI, 15},  // a pause typed past
      {"\x83[L" + kI, "\x83[" + kI, 15},  // '[' as a second byte belongs to its character
  };
  for (const auto& c : cases) {
    Drawn();
    frameless->MainColor = 15;
    box.BeginText(frameless, 0, c.text.c_str());
    player.DrawStoredLine(frameless, c.text);
    EXPECT_EQ(Drawn(), c.drawn) << c.text;
    EXPECT_EQ(frameless->MainColor, c.colourAfter) << c.text;
  }
}

TEST_F(TypingDrawers, FinishTypingDrawsTheRestOfTheLineAndKeepsTheSpeed) {
  Asm a;
  a.TextId(1).Text(kA + kI + "/c" + kU).Wait(0).End();
  Begin(a);
  StepToTyping();
  player.TypingSpeed = 2;
  player.TypingCounter = 0;
  Drawn();
  player.FinishTyping();
  EXPECT_EQ(Drawn(), kA + kI);
  EXPECT_EQ(player.Mode, PlayClickWait);
  EXPECT_EQ(player.TypingSpeed, 2);
  player.FinishTyping();  // not typing: nothing
  EXPECT_EQ(Drawn(), "");
}

TEST_F(TypingDrawers, LineAtSpeedZeroRunsOnToTheNextRecordsInOneStep) {
  player.SetTextSpeed(0);
  Asm a;
  a.TextId(1).Text(kA + kI).TextId(2).Text(kU).Wait(0).End();
  Begin(a);
  player.Step(false);
  EXPECT_EQ(player.Mode, PlayTyping);
  EXPECT_EQ(Drawn(), "");
  // The whole line, then the records up to the next line, which begins a new page.
  player.Step(false);
  EXPECT_EQ(Drawn(), kA + kI);
  EXPECT_EQ(player.Mode, PlayTyping);
  EXPECT_EQ(player.CurrentPage->RecordCount, 1);
  EXPECT_EQ(framed->Line, 0);
  player.Step(false);
  EXPECT_EQ(Drawn(), kU);
  EXPECT_EQ(player.Mode, PlayWaitClick);
  EXPECT_EQ(framed->Line, 1);
}

TEST_F(TypingDrawers, FreeLinkWordsForgetsTheUnderlineWithoutRestoringIt) {
  Asm a;
  a.TextId(1).Text("[20]" + kKanji).Wait(0).End();
  Begin(a);
  StepToTyping();
  player.TypingSpeed = 0;
  player.TypeStep();
  player.HoverLinkWord(30, 440);
  ASSERT_NE(player.LinkUnderlay, nullptr);
  const std::vector<uint8_t> underlined = ScreenBytes();
  const size_t units = box.NamedUnit.size();
  player.FreeLinkWords();
  EXPECT_TRUE(player.LinkWords.empty());
  EXPECT_EQ(player.HoveredLinkWord, nullptr);
  EXPECT_EQ(player.LinkUnderlay, nullptr);
  EXPECT_EQ(box.NamedUnit.size(), units - 1);
  EXPECT_EQ(ScreenBytes(), underlined);
}

}  // namespace
