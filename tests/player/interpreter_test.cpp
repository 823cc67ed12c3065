/*
 * Runs assembled scenario records through RunRecords and checks how the interpreter moves from one
 * to the next and what each leaves in the player. A table covers the record codes: a flag record
 * behind each one shows whether the same call went on. Other tests follow text pages, read marks,
 * look-ahead and the counts of what ran, or check that the stream ends at the end of the file.
 * They mostly call RunRecords directly, which takes the next record even after a wait, so no click
 * or clock is needed.
 */
#include <cstring>

#include "player_fixture.h"

namespace {

// GoOn means that the same call takes the next record. HandBack returns true from RunRecords and
// EndFrame returns false.
enum class Result { GoOn, HandBack, EndFrame };

struct CodeCase {
  const char* name;
  std::function<void(testsupport::ScenarioAssembler&)> record;
  Result result;
  // Compared only for HandBack and EndFrame. A GoOn row ends at the Wait(0) behind the flag, so
  // its 0 is not used.
  int32_t mode;  // play mode after the record
};

class InterpreterCodes : public PlayerTest, public ::testing::WithParamInterface<CodeCase> {};

// Each record is followed by a flag record: the interpreter went on when the flag is set
// by the same call; else the call's result tells handing back from ending the frame.
TEST_P(InterpreterCodes, ResultOfEachCode) {
  const CodeCase& c = GetParam();
  Asm a;
  c.record(a);
  a.Flag('+', 1).Wait(0).End();
  Start(a);
  // The host's answer decides the flow: 0 hands back, while another value, here 7, lets the
  // interpreter go on.
  player.OnHostCommand = [](const std::string& name) { return name == "Zero" ? 0 : 7; };

  const bool again = player.RunRecords();
  // The flag has to be tested first: a record that goes on also ends in false, from the later
  // Wait(0), and would look like EndFrame.
  const Result got = player.Flags[1] ? Result::GoOn : again ? Result::HandBack : Result::EndFrame;
  EXPECT_EQ(int(got), int(c.result));
  if (c.result == Result::GoOn) {
    EXPECT_FALSE(again);
    EXPECT_EQ(player.Mode, PlayWaitClick);  // stopped at the wait after the flag
  } else {
    EXPECT_EQ(player.Mode, c.mode);
  }
}

using A = testsupport::ScenarioAssembler;
// Some rows need a second record: the page end follows a text id, which opens the page, and the
// jump needs its label. Ending the frame does not imply a wait, since transition, sound and music
// end it with the mode still PlayRun. In the last row the record is a single length byte of 1, so
// stepping over it leads straight to the flag record.
const CodeCase kCodes[] = {
    {"Nop", [](A& a) { a.Nop(); }, Result::GoOn, 0},
    {"Notify", [](A& a) { a.Notify(3); }, Result::GoOn, 0},
    {"TextId", [](A& a) { a.TextId(5); }, Result::GoOn, 0},
    {"Text", [](A& a) { a.Text("abc"); }, Result::EndFrame, PlayTyping},
    {"PageEnd", [](A& a) { a.TextId(5).PageEnd(); }, Result::HandBack, PlayPageWait},
    {"Layout", [](A& a) { a.Layout("x"); }, Result::GoOn, 0},
    {"DotEndif", [](A& a) { a.Endif(); }, Result::HandBack, PlayRun},
    {"DotTransitionsOff", [](A& a) { a.Dot(13); }, Result::GoOn, 0},
    {"DotChoiceWait", [](A& a) { a.Dot(5); }, Result::HandBack, PlayChoice},
    {"DotCornerWait", [](A& a) { a.Dot(40); }, Result::HandBack, PlayCornerWait},
    {"DotUnknown", [](A& a) { a.Dot(45); }, Result::HandBack, PlayRun},
    {"Layer", [](A& a) { a.Layer(0, 0, 0, "BG\\b01"); }, Result::GoOn, 0},
    {"Transition", [](A& a) { a.Transition(1); }, Result::EndFrame, PlayRun},
    {"Effect", [](A& a) { a.Effect(2); }, Result::EndFrame, PlayEffect},
    {"Title", [](A& a) { a.Title("t"); }, Result::GoOn, 0},
    {"PartWithoutMode", [](A& a) { a.Record('P', {'O'}); }, Result::GoOn, 0},
    {"Part", [](A& a) { a.Part('O', 'x', "cell"); }, Result::GoOn, 0},
    {"Register", [](A& a) { a.Register('=', 3, 4); }, Result::GoOn, 0},
    {"HostCommandZero", [](A& a) { a.HostCommand("Zero"); }, Result::HandBack, PlayRun},
    {"HostCommandOther", [](A& a) { a.HostCommand("Other"); }, Result::GoOn, 0},
    {"HostCommandNoName", [](A& a) { a.Record('>', {}); }, Result::GoOn, 0},
    {"MultiCellButton", [](A& a) { a.MultiCellButton(2, "b.c", "t", "l"); }, Result::GoOn, 0},
    {"Speaker", [](A& a) { a.Speaker("n", "f"); }, Result::GoOn, 0},
    {"WaitClick", [](A& a) { a.Wait(0); }, Result::EndFrame, PlayWaitClick},
    {"WaitFrames", [](A& a) { a.Wait(5); }, Result::EndFrame, PlayTimedWait},
    {"Sound", [](A& a) { a.Sound(0, 0, "SE\\a"); }, Result::EndFrame, PlayRun},
    {"Music", [](A& a) { a.Music('>', 0); }, Result::EndFrame, PlayRun},
    {"JumpToLabel", [](A& a) { a.Jump("x").Label("x"); }, Result::GoOn, 0},
    {"FileEnd", [](A& a) { a.FileEnd(); }, Result::EndFrame, PlayEnded},
    {"FileEndFF", [](A& a) { a.FileEndFF(); }, Result::EndFrame, PlayEnded},
    {"Button", [](A& a) { a.Button(1, 2, "l", "t", "Mset"); }, Result::GoOn, 0},
    {"ClearButtons", [](A& a) { a.ClearButtons(); }, Result::GoOn, 0},
    {"Choice", [](A& a) { a.Choice("c", "t"); }, Result::GoOn, 0},
    {"Voice", [](A& a) { a.Voice({1, 2, 3}); }, Result::HandBack, PlayRun},
    {"Label", [](A& a) { a.Label("x"); }, Result::GoOn, 0},
    {"UnknownCode", [](A& a) { a.Record('Z', {1, 2, 3}); }, Result::GoOn, 0},
    // Records too short for their arguments are passed over.
    {"ShortWait", [](A& a) { a.Record('C', {0}); }, Result::GoOn, 0},
    {"ShortVoice", [](A& a) { a.Record('#', {1, 2, 3}); }, Result::GoOn, 0},
    {"ShortTransition", [](A& a) { a.Record('~', {}); }, Result::GoOn, 0},
    {"ShortSound", [](A& a) { a.Record('W', {1, 0, 0}); }, Result::GoOn, 0},
    {"ShortDot", [](A& a) { a.Record('.', {}); }, Result::GoOn, 0},
    {"LengthOne", [](A& a) { a.Raw({1}); }, Result::GoOn, 0},
};

INSTANTIATE_TEST_SUITE_P(Codes, InterpreterCodes, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, RecordsCarryTheirEffects) {
  Asm a;
  a.Notify(-7).Title("\x91\xe6\x88\xea\x98\x62").Text("hello").End();  // 第一話
  Start(a);
  std::vector<int32_t> notes;
  int pauses = 0;
  player.OnScriptNotify = [&](int32_t v) { notes.push_back(v); };
  player.OnTextPause = [&](TScnPlay*) { ++pauses; };
  // One call is enough: the notify and title records go on, and the text record ends the frame.
  EXPECT_FALSE(player.RunRecords());
  EXPECT_EQ(notes, std::vector<int32_t>{-7});
  EXPECT_EQ(player.SaveTitle, "\x91\xe6\x88\xea\x98\x62");
  EXPECT_EQ(player.Mode, PlayTyping);
  // The stored record begins with its length byte and its code, so the text starts at offset 2.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player.CurrentText.Data() + 2)), "hello");
}

TEST_F(PlayerTest, EmptyFileEndsAtOnce) {
  Asm a;
  a.End();
  Start(a);
  int ends = 0;
  player.OnScenarioEnd = [&](int32_t v) {
    EXPECT_EQ(v, 0);
    ++ends;
  };
  EXPECT_FALSE(player.RunRecords());
  EXPECT_FALSE(player.Running);
  EXPECT_EQ(player.Mode, PlayEnded);
  EXPECT_EQ(ends, 1);
  // A step after the end must not report the end a second time.
  player.Step(true);
  EXPECT_EQ(ends, 1);
}

// The stream is bounded by the file: a last record cut off by the file's end, or a file
// without its final 0, ends the data without reading past it. The file is larger than the
// first buffer, so the buffer is exactly the file and a read past it would be caught.
class StreamEnd : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(StreamEnd, EndsAtTheFileEnd) {
  const int variant = GetParam();
  Asm a;
  // 520 records of 255 bytes make 132600 bytes, enough to outgrow the first buffer.
  for (int i = 0; i < 520; ++i) a.Filler('x', 255);
  a.Flag('+', 2);
  if (variant == 1) a.RecordWithLength(40, 'F', {'+', 3});  // says 40 bytes, has 4
  if (variant == 2) a.Unterminated('&', "tail");            // no final 0 at all
  Start(a);
  ASSERT_EQ(size_t(player.BufferCapacity()), a.Size());
  // The number of calls is limited so that a player that fails to stop gives a failed test instead
  // of an endless loop.
  for (int step = 0; step < 4 && player.Running; ++step) player.RunRecords();
  EXPECT_FALSE(player.Running);
  EXPECT_EQ(player.Mode, PlayEnded);
  EXPECT_EQ(player.Flags[2], 1);
  // Flag 3 would be set if the cut-off record of variant 1 were run from the bytes that are there.
  EXPECT_EQ(player.Flags[3], 0);
  // The missing final 0 costs nothing of the record before it: its title is still taken.
  if (variant == 2) {
    EXPECT_EQ(player.SaveTitle, "tail");
  }
}

// 0 is the properly ended file, 1 the cut-off last record and 2 the file without its final 0.
INSTANTIATE_TEST_SUITE_P(Variants, StreamEnd, ::testing::Values(0, 1, 2));

TEST_F(PlayerTest, LongRecordsAreSteppedOverByTheirUnsignedLength) {
  Asm a;
  // Both lengths are above 127. Read as signed bytes, 200 would be -56 and 255 would be -1, and
  // the interpreter would step backwards instead of reaching the flag.
  a.Filler('Z', 200).Filler(':', 255).Flag('+', 4).Wait(0).End();
  Start(a);
  player.RunRecords();
  EXPECT_EQ(player.Flags[4], 1);
}

TEST_F(PlayerTest, UnreadTextStopsReadOnlySkipping) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    Asm a;
    a.TextId(10).Wait(0).End();
    Start(a);
    // The first pass marks id 10 as read, so its byte is cleared to make the id unread in the
    // second pass too.
    player.ReadMarks[1] = 0;
    player.SkipReadOnly = readOnly;
    player.StartupLatch = true;
    player.SkipOn = true;
    player.RunRecords();
    EXPECT_EQ(player.ReadMarks[1], 1 << 2);  // id 10: byte 1, bit 2
    // TextRead tells whether the id was marked before this record, so it is false although the
    // mark is now set.
    EXPECT_FALSE(player.TextRead);
    EXPECT_EQ(player.SkipOn, !readOnly);
  }
}

TEST_F(PlayerTest, ReadMarkOfReadTextKeepsSkipping) {
  Asm a;
  // The waits split the scenario into three calls, one for each text id.
  a.TextId(10).Wait(0).TextId(10).Wait(0).TextId(70000).Wait(0).End();
  Start(a);
  player.SkipReadOnly = true;
  player.StartupLatch = true;

  player.RunRecords();  // first sight of id 10
  EXPECT_FALSE(player.TextRead);
  // Switched on only now, because the unread first sight of id 10 would have turned it off again.
  player.SkipOn = true;
  player.RunRecords();  // id 10 again
  EXPECT_TRUE(player.TextRead);
  EXPECT_TRUE(player.SkipOn);
  // Id 70000 would need byte 8750 of the marks. TextRead keeps the value it had from id 10, while
  // TextId still takes the new number.
  player.RunRecords();  // an id beyond the marks changes nothing
  EXPECT_TRUE(player.TextRead);
  EXPECT_TRUE(player.SkipOn);
  EXPECT_EQ(player.TextId, 70000u);
  // Counts the bytes that are not zero: only id 10's byte may be marked, so the id out of range
  // wrote nowhere else.
  size_t marked = 0;
  for (uint8_t b : player.ReadMarks) marked += b != 0;
  EXPECT_EQ(marked, 1u);
}

TEST_F(PlayerTest, TextIdOpensTheWindowPageAndPageEndWaits) {
  Asm a;
  a.TextId(1).Text("one").TextId(2).PageEnd().End();
  Start(a);
  int pauses = 0;
  player.OnTextPause = [&](TScnPlay*) { ++pauses; };
  player.RunRecords();
  ASSERT_NE(player.CurrentPage, nullptr);
  EXPECT_EQ(player.CurrentPage, &player.State.Pages[0]);
  EXPECT_EQ(player.State.WindowCount, 1);
  EXPECT_EQ(player.CurrentPage->RecordCount, 1);
  // Length byte, code, three letters and the closing 0 make 6 bytes. The code, 9, is therefore at
  // index 1.
  EXPECT_EQ(player.CurrentPage->WritePos, 6u);  // the whole text record
  EXPECT_EQ(player.CurrentPage->Buffer[1], 9);

  // The text left the mode at PlayTyping. It is reset so that the check below can tell whether the
  // page end started a wait.
  player.Mode = PlayRun;
  // Set before the second text id on purpose: the request outlives the start of a new page, and
  // the page end then uses it up.
  player.CurrentPage->NoWait = 1;
  EXPECT_TRUE(player.RunRecords());
  EXPECT_EQ(player.CurrentPage->RecordCount, 0);  // a text id starts a new page
  EXPECT_NE(player.CurrentPage->Flags & tagWINPAGE::kPageEnded, 0u);
  EXPECT_EQ(player.Mode, PlayRun);  // no-wait: the page end does not wait once
  EXPECT_EQ(player.CurrentPage->NoWait, 0);
  EXPECT_EQ(pauses, 1);
}

TEST_F(PlayerTest, PageEndInAFramelessLayoutDoesNothing) {
  Asm a;
  a.TextId(1).PageEnd().Flag('+', 1).Wait(0).End();
  Start(a);
  // With a frame, the page end would hand back in PlayPageWait. Here the same call passes over it
  // and reaches the flag.
  player.Frameless = true;
  int pauses = 0;
  player.OnTextPause = [&](TScnPlay*) { ++pauses; };
  EXPECT_FALSE(player.RunRecords());
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(pauses, 0);
}

TEST_F(PlayerTest, PeekAndScanAhead) {
  Asm a;
  a.Flag('+', 1).Text("x").End();
  Start(a);
  // Peeking does not consume the record, so the look-ahead on the next line still starts at the
  // flag.
  EXPECT_EQ(player.PeekNextCode(), 'F');
  // No layout record comes before the text, so it would go to the current window.
  EXPECT_EQ(player.NextTextLayoutIndex(), player.State.CurrentWindow);
  Asm b;
  b.Flag('+', 1).Layout("none").Text("x").End();
  Start(b);
  EXPECT_EQ(player.NextTextLayoutIndex(), -1);  // no compositor layout of that name
  Asm c;
  c.Flag('+', 1).End();
  Start(c);
  // There is no text before the end of the data, which gives -1 just like an unknown layout.
  EXPECT_EQ(player.NextTextLayoutIndex(), -1);
  player.RunRecords();
  // At the end of the data there is no code to return, so the result is 0.
  EXPECT_EQ(player.PeekNextCode(), 0);
}

}  // namespace

// The counts of what ran: every record taken, each sub-command, transition, effect, part and
// button form once; records passed over by a condition that fails are not counted.
TEST_F(PlayerTest, CountsWhatRan) {
  Asm a;
  // Flag 9 is clear, so the records up to the else are passed over. They use numbers and forms
  // that do not occur in the else branch, so a wrong count would show up as an extra entry.
  a.IfFlag('+', 9).Transition(61).Effect(5).Part('M', 'H', "s.p").Choice("x", "t").Else();
  a.Dot(13).Transition(17).Effect(3).Part('A', 'w', "f.q").Part('M', 0, "-s.p").Part('M', 'z', "s.p");
  a.Part('O', 0, "-f.c").Button(0, 0, "l", "t", "Aanim").Button(0, 0, "l", "t", "layout").ButtonOrigin(1, 2, 3, 4);
  a.Button(0, 0, "-l", "", "").ClearButtons().MultiCellButton(1, "f.c", "t", "l").Endif().FileEnd();
  // The transition and the effect end the frame and the endif hands back, so it takes several
  // calls to reach the file end.
  Start(a);
  while (player.Mode != PlayEnded && player.Running) player.RunRecords();

  const TPlayCounts& c = player.Counts;
  EXPECT_EQ(c.Records[uint8_t('.')], 3u);  // if, transitions off, endif
  EXPECT_EQ(c.Records[uint8_t('~')], 1u);
  EXPECT_EQ(c.Records[uint8_t('P')], 4u);
  EXPECT_EQ(c.Records[uint8_t('$')], 5u);
  EXPECT_EQ(c.Records[uint8_t('@')], 1u);
  EXPECT_EQ(c.Records[uint8_t('?')], 0u);
  EXPECT_EQ(c.DotCommands[DotIf], 1u);
  EXPECT_EQ(c.DotCommands[DotElse], 0u);  // the failed test skips past it to the else branch
  EXPECT_EQ(c.DotCommands[DotTransitionsOff], 1u);
  EXPECT_EQ(c.DotCommands[DotEndif], 1u);
  EXPECT_EQ(c.Transitions, (std::map<int32_t, uint32_t>{{17, 1}}));
  EXPECT_EQ(c.Effects, (std::map<int32_t, uint32_t>{{3, 1}}));
  // The form is the kind letter plus the mode letter. A name that starts with '-' gives "M-" or
  // "O-", and the unknown mode 'z' is counted as "M?".
  EXPECT_EQ(c.PartForms, (std::map<std::string, uint32_t>{{"Aw", 1}, {"M-", 1}, {"M?", 1}, {"O-", 1}}));
  // The five '$' records each fall under a different form, and the multi-cell button is counted as
  // "B".
  EXPECT_EQ(c.ButtonForms,
            (std::map<std::string, uint32_t>{{"$A", 1}, {"$T", 1}, {"$[", 1}, {"$-", 1}, {"$", 1}, {"B", 1}}));
  // Of gives 0 for a number that has no entry, here the transition in the skipped branch.
  EXPECT_EQ(TPlayCounts::Of(c.Transitions, 61), 0u);
}
