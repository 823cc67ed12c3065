// Typing of one text line: what each typing step draws, the play mode and line it leaves,
// the page flags and the link words it makes.
#include "msgwindow_fixture.h"

namespace {

using namespace wintest;

struct TypingCase {
  const char* name;
  std::string text;
  int32_t speed;  // typing speed in force
  bool skipping;
  int steps;  // typing steps run
  std::string drawn;
  int32_t mode;
  int32_t line;
  bool pageEnded;
  uint8_t noWait;
  int32_t records;  // the page's record count afterwards
  int pauses;
  std::vector<std::string> links;
  const char* counted = "";  // the inline code counted, if any
};

const TypingCase kCases[] = {
    {"WholeLineAtSpeedZero", kA + kI + kU, 0, false, 1, kA + kI + kU, PlayRun, 1, false, 0, 1, 0, {}},
    {"SpeedThreeTypesOnTheFourthStep", kA + kI + kU, 3, false, 3, "", PlayTyping, 0, false, 0, 1, 0, {}},
    {"SpeedThreeFourSteps", kA + kI + kU, 3, false, 4, kA, PlayTyping, 0, false, 0, 1, 0, {}},
    {"SpeedThreeEightSteps", kA + kI + kU, 3, false, 8, kA + kI, PlayTyping, 0, false, 0, 1, 0, {}},
    {"SkippingAtSpeedThree", kA + kI + kU, 3, true, 4, kA + kI + kU, PlayRun, 1, false, 0, 1, 0, {}},
    {"SingleBytesRideAlong", "ab" + kA + "c", 1, false, 2, "ab" + kA, PlayTyping, 0, false, 0, 1, 0, {}},
    {"ClickWait", kA + kI + kU + "/c" + kA, 0, false, 1, kA + kI + kU, PlayClickWait, 1, false, 0, 1, 1, {}, "/c"},
    {"ClickWaitWhileSkipping", kA + kI + kU + "/c" + kA, 0, true, 1, kA + kI + kU, PlayRun, 1, false, 0, 1, 0, {}, "/c"},
    {"PageWait", kA + "/p" + kI, 0, false, 1, kA, PlayPageWait, 0, true, 0, 1, 1, {}, "/p"},
    {"PageWaitWhileSkipping", kA + "/p" + kI, 0, true, 1, kA, PlayRun, 0, true, 0, 0, 0, {}, "/p"},
    {"PageEndWithoutWait", kA + "/n" + kI, 0, false, 1, kA, PlayRun, 0, true, 1, 1, 0, {}, "/n"},
    {"PageWaitClearingTheNamePlate", kA + "/r" + kI, 0, false, 1, kA, PlayPageWait, 0, false, 0, 1, 0, {}, "/r"},
    {"OtherCodesAreSkipped", kA + "/x" + kI, 0, false, 1, kA + kI, PlayRun, 1, false, 0, 1, 0, {}, "/?"},
    {"RubyLinkWord", "[22" + kKana + "]" + kKanji + kAfter, 0, false, 1, kKanji + kAfter, PlayRun, 1, false, 0, 1,
     0, {kKanji}, "["},
    {"RubyLinkWordWithoutRuby", "[20]" + kKanji, 0, false, 1, kKanji, PlayRun, 1, false, 0, 1, 0, {kKanji}, "["},
    // All base characters of the word in one step, whatever the step limit.
    {"RubyLinkWordAtSpeedOne", "[22" + kKana + "]" + kKanji + kAfter, 1, false, 2, kKanji, PlayTyping, 0, false, 0,
     1, 0, {kKanji}, "["},
    {"RubyLinkWordSkipsSingleBytes", "[20]a" + kKanji + "b", 0, false, 1, kKanji + "b", PlayRun, 1, false, 0, 1, 0,
     {kKanji}, "["},
    {"TextEndsInsideRubyLinkWord", "[30]" + kKanji, 0, false, 1, kKanji, PlayRun, 1, false, 0, 1, 0, {kKanji}, "["},
    {"RubyOnly", "<12" + kKana + ">" + kA, 0, false, 1, kA, PlayRun, 1, false, 0, 1, 0, {}, "<"},
    // "[L" is typed as text: the first step ends at the '[', the next types the rest.
    {"CaptureWordIsTypedAsText", "[L" + kA + "]", 0, false, 1, "", PlayTyping, 0, false, 0, 1, 0, {}},
    {"CaptureWordIsTypedAsTextNextStep", "[L" + kA + "]", 0, false, 2, "L" + kA + "]", PlayRun, 1, false, 0, 1, 0, {}},
    {"BadRubyDigitsThenText", "<0" + kA, 0, false, 2, "0" + kA, PlayRun, 1, false, 0, 1, 0, {}},
    {"LeadByteAtTheEnd", kA + "\x82", 0, false, 1, kA, PlayRun, 1, false, 0, 1, 0, {}},
    {"SlashAtTheEnd", kA + "/", 0, false, 1, kA, PlayRun, 1, false, 0, 1, 0, {}},
    {"RubyDigitsCutByTheEnd", kA + "[2", 0, false, 2, kA + "2", PlayRun, 1, false, 0, 1, 0, {}},
};

class TypingCases : public WindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingCases, Step) {
  const TypingCase& c = GetParam();
  Asm a;
  a.TextId(1).Text(c.text).Wait(0).End();
  Begin(a);
  StepToTyping();
  ASSERT_EQ(player.Mode, PlayTyping);
  Drawn();
  player.TypingSpeed = c.speed;
  player.Skipping = c.skipping;
  for (int i = 0; i < c.steps && player.Mode == PlayTyping; ++i) player.TypeStep();

  EXPECT_EQ(Drawn(), c.drawn);
  EXPECT_EQ(player.Mode, c.mode);
  EXPECT_EQ(framed->Line, c.line);
  ASSERT_NE(player.CurrentPage, nullptr);
  EXPECT_EQ((player.CurrentPage->Flags & tagWINPAGE::kPageEnded) != 0, c.pageEnded);
  EXPECT_EQ(player.CurrentPage->NoWait, c.noWait);
  EXPECT_EQ(player.CurrentPage->RecordCount, c.records);
  EXPECT_EQ(pauses, c.pauses);
  std::vector<std::string> links;
  for (const auto& w : player.LinkWords) links.push_back(w->Text);
  EXPECT_EQ(links, c.links);
  std::map<std::string, uint32_t> counted;
  if (*c.counted) counted[c.counted] = 1;
  EXPECT_EQ(player.Counts.InlineCodes, counted);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypingCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
