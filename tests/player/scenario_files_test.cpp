#include "player_fixture.h"

namespace {

// Runs records until the player waits or ends.
void RunUntilStop(TScnPlay& p) {
  for (int i = 0; i < 100 && p.Mode == PlayRun && p.Running; ++i) p.RunRecords();
}

testsupport::ScenarioAssembler Big(int fillers, const std::string& label) {
  testsupport::ScenarioAssembler a;
  for (int i = 0; i < fillers; ++i) a.Filler(':', 255);  // labels that match nothing
  a.Label(label).Flag('+', 2).FileEnd().End();
  return a;
}

TEST_F(PlayerTest, CallIntoALargerFileAndReturn) {
  const Asm big = Big(600, "there");  // 153000 bytes: more than the first buffer
  Asm small;
  small.Flag('+', 3).FileEnd().End();
  std::vector<std::string> changes;
  // The call's target name keeps its folder; the call stack holds the caller and the offset after the call.
  Asm main2;
  main2.Flag('+', 0).Call("@SCN\\big:there").Flag('+', 1).Jump("@small").End();
  Start(main2, {{"SCN\\big", big.Data()}, {"small", small.Data()}});
  player.OnFileChange = [&](const std::string& n) {
    changes.push_back(n);
    return 0;
  };
  player.RunRecords();  // flag 0, call, flag 2, then '@' returns and the frame ends
  EXPECT_EQ(player.Flags[2], 1);
  EXPECT_EQ(player.BufferCapacity(), int32_t(big.Size()));
  EXPECT_EQ(player.ScenarioName, "main");
  EXPECT_TRUE(player.CallStack.empty());
  EXPECT_EQ(player.ReadOffset(), 5u + 18u);  // after the flag and the call record
  EXPECT_EQ(player.SaveTitle, "SCN\\big");     // the first file entered while the title was empty
  RunUntilStop(player);
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(player.Flags[3], 1);
  EXPECT_EQ(player.ScenarioName, "small");
  EXPECT_EQ(player.BufferCapacity(), int32_t(big.Size()));  // a smaller file reuses the buffer
  EXPECT_EQ(player.Mode, PlayEnded);                        // '@' with an empty call stack
  EXPECT_EQ(changes, (std::vector<std::string>{"SCN\\big", "small"}));  // a return reports no change
  EXPECT_TRUE(player.IsScenarioSeen("SCN\\big"));
  EXPECT_TRUE(player.IsScenarioSeen("small"));
  EXPECT_FALSE(player.IsScenarioSeen("SMALL"));  // marked under the name as used
}

TEST_F(PlayerTest, CallStackEntryRecordsCaller) {
  Asm main;
  main.Call("@sub").End();
  Asm sub;
  sub.Wait(0).End();
  Start(main, {{"sub", sub.Data()}});
  player.RunRecords();
  ASSERT_EQ(player.CallStack.size(), 1u);
  EXPECT_EQ(player.CallStack[0].FileName, "main");
  EXPECT_EQ(player.CallStack[0].Offset, 8);  // [len]['!']['!']"@sub\0"
  EXPECT_EQ(player.ScenarioName, "sub");
}

TEST_F(PlayerTest, LabelSearch) {
  Asm a;
  a.Label("back").Flag('+', 5).Jump("fwd").Flag('+', 1).Label("fwd").Flag('+', 2);
  a.Label("Dup").Flag('+', 3).Wait(0).Label("Dup").Flag('+', 4).Wait(0);
  a.Label("dup").Wait(0).End();
  Start(a);
  player.RunRecords();
  EXPECT_EQ(player.Flags[1], 0);
  EXPECT_EQ(player.Flags[2], 1);
  EXPECT_EQ(player.Flags[3], 1);  // ran on to the first wait
  player.Flags[5] = 0;
  ASSERT_TRUE(player.JumpTo("back"));  // labels before the jump are found: the search starts at the file start
  EXPECT_EQ(player.ReadOffset(), 7u);
  ASSERT_TRUE(player.JumpTo("Dup"));  // the first of two wins
  player.Mode = PlayRun;
  player.RunRecords();
  EXPECT_EQ(player.Flags[4], 0);
  EXPECT_FALSE(player.JumpTo("DUP"));  // case matters
}

TEST_F(PlayerTest, FileTargetWithEmptyLabelStartsAtTheTop) {
  Asm main;
  main.Jump("@other:").End();
  Asm other;
  other.Flag('+', 6).Wait(0).End();
  Start(main, {{"other", other.Data()}});
  player.RunRecords();
  EXPECT_EQ(player.Flags[6], 1);
}

// A missing file or label leaves the player in its file, with its name, title and call stack.
TEST_F(PlayerTest, MissingFileOrLabelChangesNothing) {
  Asm main;
  main.Call("@nofile").Flag('+', 1).Jump("@other:nolabel").Flag('+', 2).Call("nolabel").Flag('+', 3);
  main.Jump("").Flag('+', 4).Wait(0).End();
  Asm other;
  other.Flag('+', 9).End();
  Start(main, {{"other", other.Data()}});
  int changes = 0;
  player.OnFileChange = [&](const std::string&) { return ++changes; };
  player.RunRecords();
  for (int f : {1, 2, 3, 4}) EXPECT_EQ(player.Flags[f], 1) << f;
  EXPECT_EQ(player.Flags[9], 0);
  EXPECT_EQ(player.ScenarioName, "main");
  EXPECT_TRUE(player.SaveTitle.empty());
  EXPECT_TRUE(player.CallStack.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(player.IsScenarioSeen("other"));
  ASSERT_EQ(messages.shown.size(), 1u);  // the archive reports the missing entry
  EXPECT_EQ(messages.shown[0].text, std::string("\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8"
                                                "\x82\xdc\x82\xb9\x82\xf1:nofile"));  // ファイルが見つかりません:
}

TEST_F(PlayerTest, ReturnToAMissingFileKeepsTheEntry) {
  Asm main;
  main.FileEnd().Flag('+', 1).Wait(0).End();
  Start(main);
  player.CallStack.push_back({"gone", 0});
  player.RunRecords();  // the return fails
  EXPECT_EQ(player.CallStack.size(), 1u);
  EXPECT_EQ(player.ScenarioName, "main");
  player.RunRecords();
  EXPECT_EQ(player.Flags[1], 1);
}

TEST_F(PlayerTest, ReturnOffsetOutsideTheFileGoesToItsEnd) {
  Asm main;
  main.FileEnd().End();
  Start(main);
  int ends = 0;
  player.OnScenarioEnd = [&](int32_t) { ++ends; };
  player.CallStack.push_back({"main", 100000});
  player.RunRecords();
  EXPECT_EQ(player.ReadOffset(), player.FileSize());
  player.RunRecords();
  EXPECT_FALSE(player.Running);
  EXPECT_EQ(ends, 1);
}

TEST_F(PlayerTest, CallStackHasABound) {
  Asm a;
  a.Label("top").Call("top").End();
  Start(a);
  for (int i = 0; i < 10 && player.Running; ++i) player.Step(true);
  EXPECT_EQ(player.CallStack.size(), TScnPlay::kMaxCallDepth);
  EXPECT_FALSE(player.Running);  // past the bound the calls are not made and the data ends
}

TEST_F(PlayerTest, FileEndInACalledFileReturnsAndDotReturnToo) {
  Asm main;
  main.Call("@a").Call("@b").Flag('+', 1).Return().End();
  Asm fa;
  fa.FileEndFF().End();
  Asm fb;
  fb.Return().End();
  Start(main, {{"a", fa.Data()}, {"b", fb.Data()}});
  for (int i = 0; i < 10 && player.Mode == PlayRun; ++i) player.RunRecords();
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(player.Mode, PlayEnded);  // '.6' with an empty stack
}

TEST_F(PlayerTest, StartOfAMissingFileStaysSuspended) {
  Asm a;
  a.End();
  Archive({{"main", a.Data()}});
  EXPECT_FALSE(player.StartScenario("nothing"));
  EXPECT_TRUE(player.Suspended);
  EXPECT_FALSE(player.Running);
  EXPECT_TRUE(player.ScenarioName.empty());
}

TEST_F(PlayerTest, StopScenarioEndsAtOnce) {
  Asm a;
  a.MenuValue(4).Stop().Flag('+', 1).End();
  Start(a);
  std::vector<int32_t> values;
  int ends = 0;
  player.OnMenuValue = [&](int32_t v) { values.push_back(v); };
  player.OnScenarioEnd = [&](int32_t) { ++ends; };
  EXPECT_TRUE(player.RunRecords());
  EXPECT_FALSE(player.Running);
  EXPECT_EQ(player.Mode, PlayEnded);
  EXPECT_EQ(player.MenuValue, 0);
  EXPECT_EQ(values, (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(ends, 1);
  player.Step(true);
  EXPECT_EQ(player.Flags[1], 0);
}

TEST(SeenCheckByte, SumOfIndexAndSignedBytes) {
  EXPECT_EQ(TScnPlay::SeenCheckByte("@@@@", 0), 1);  // 256: the low byte is 0, bits 8-15 are used
  EXPECT_EQ(TScnPlay::SeenCheckByte("A", 2), 0x43);
  EXPECT_EQ(TScnPlay::SeenCheckByte("\x82\xa0", 0), uint8_t(-126 - 96));
}

}  // namespace
