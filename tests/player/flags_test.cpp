/*
 * Assembles short scenarios, runs them with RunRecords and checks the flags, registers and
 * condition branches they leave behind. Apart from the name table test, each test hands its
 * scenario to Start and then reads the player's tables directly. The condition tests share one
 * scenario skeleton and take their if record from a table. Flag 3, set behind the endif, shows
 * there that both branches join again.
 */
#include "player_fixture.h"

namespace {

TEST_F(PlayerTest, FlagsAndRegisters) {
  Asm a;
  // An operator other than '+' and '-' still sets the flag, as 'x' does to flag 1. Indexes run
  // from 0 to 1023, so 1024 and -1 change nothing and are not reported.
  a.Flag('+', 0).Flag('x', 1).Flag('-', 0).Flag('+', 1023).Flag('+', 1024).Flag('+', -1);
  a.Register('=', 5, 32767).Register('+', 5, 1);     // wraps to -32768
  a.Register('=', 6, -32768).Register('-', 6, 1);    // wraps to 32767
  a.Register('=', 7, 9).Register('*', 7, 100);       // unknown operator: unchanged
  a.Register('=', 1024, 1).Register('=', -5, 1);     // outside the table: ignored
  a.RecordWithLength(4, 'R', {'=', 8, 0});            // cut short: ignored
  a.Wait(0).End();
  Start(a);
  std::vector<int32_t> flagChanges, regChanges;
  player.OnFlagChange = [&](int32_t i) { flagChanges.push_back(i); };
  player.OnRegisterChange = [&](int32_t i) { regChanges.push_back(i); };
  player.RunRecords();
  EXPECT_EQ(player.Flags[0], 0);
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(player.Flags[1023], 1);
  EXPECT_EQ(player.Registers[5], -32768);
  EXPECT_EQ(player.Registers[6], 32767);
  EXPECT_EQ(player.Registers[7], 9);
  EXPECT_EQ(player.Registers[8], 0);
  EXPECT_EQ(flagChanges, (std::vector<int32_t>{0, 1, 0, 1023}));
  // A complete record inside the table reports its register even when the value stays the same: 7
  // appears twice although '*' left it at 9.
  EXPECT_EQ(regChanges, (std::vector<int32_t>{5, 5, 6, 6, 7, 7}));
}

TEST_F(PlayerTest, FlagsAndRegistersSurviveANewStart) {
  Asm a;
  a.Flag('+', 3).Register('=', 4, 44).FileEnd().End();
  Start(a);
  player.RunRecords();
  // The values are read before any record of the second start runs, so they can only come from the
  // first run.
  ASSERT_TRUE(player.StartScenario("main"));
  EXPECT_EQ(player.Flags[3], 1);
  EXPECT_EQ(player.Registers[4], 44);
}

TEST_F(PlayerTest, NameTablesAreReadWhole) {
  Archive({{"FlgTbl", {1, 2, 3}}, {"RegTbl", {4, 5}}});
  player.LoadFlagTables();
  EXPECT_EQ(player.FlagNames, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(player.RegisterNames, (std::vector<uint8_t>{4, 5}));
  EXPECT_TRUE(messages.shown.empty());
}

struct ConditionCase {
  const char* name;
  std::function<void(testsupport::ScenarioAssembler&)> condition;
  bool thenBranch;  // the branch that runs: then (flag 1) or else (flag 2)
};

class Conditions : public PlayerTest, public ::testing::WithParamInterface<ConditionCase> {};

// Flags 10 = 1, register 20 = 5, register 21 = 7 when each condition runs.
TEST_P(Conditions, PickTheirBranch) {
  Asm a;
  a.Flag('+', 10).Register('=', 20, 5).Register('=', 21, 7);
  GetParam().condition(a);
  a.Flag('+', 1).Else().Flag('+', 2).Endif().Flag('+', 3).Wait(0).End();
  // An endif hands back with the mode still PlayRun, so one call may not be enough; the loop goes
  // on until Wait(0) changes the mode.
  Start(a);
  while (player.Mode == PlayRun) player.RunRecords();
  EXPECT_EQ(player.Flags[1], GetParam().thenBranch);
  EXPECT_EQ(player.Flags[2], !GetParam().thenBranch);
  EXPECT_EQ(player.Flags[3], 1);
}

using A = testsupport::ScenarioAssembler;
// 'V' compares register 20 with a number, 'R' with another register, so 'R' '<' on 20 and 21 tests
// 5 < 7. Comparison is signed: 5 > -1 holds, while -1 read as unsigned would be 65535. Unknown and
// cut short forms take the then branch for both if (1) and if-not (2), so their result is not
// negated.
const ConditionCase kConditions[] = {
    {"FlagSet", [](A& a) { a.IfFlag('+', 10); }, true},
    {"FlagClearTest", [](A& a) { a.IfFlag('-', 10); }, false},
    {"OtherFlagClear", [](A& a) { a.IfFlag('-', 11); }, true},
    {"FlagOutsideIsClear", [](A& a) { a.IfFlag('+', 4000); }, false},
    {"IfNotFlag", [](A& a) { a.IfFlag('+', 10, true); }, false},
    {"RegisterEquals", [](A& a) { a.IfRegister('V', '=', 0, 20, 5); }, true},
    {"RegisterLess", [](A& a) { a.IfRegister('R', '<', 0, 20, 21); }, true},
    {"RegisterLessEqual", [](A& a) { a.IfRegister('V', '<', '=', 20, 5); }, true},
    {"RegisterGreater", [](A& a) { a.IfRegister('V', '>', 0, 20, 5); }, false},
    {"RegisterGreaterEqual", [](A& a) { a.IfRegister('R', '>', '=', 21, 20); }, true},
    {"RegisterSigned", [](A& a) { a.IfRegister('V', '>', 0, 20, -1); }, true},
    {"UnknownFormIf", [](A& a) { a.Dot(1, {'Q'}); }, true},
    {"UnknownFormIfNot", [](A& a) { a.Dot(2, {'Q'}); }, true},
    {"CutShortIfNot", [](A& a) { a.Dot(2, {'F', '+'}); }, true},
    {"UnseenFile", [](A& a) { a.IfSeenForm("other"); }, false},
    {"SeenFile", [](A& a) { a.IfSeenForm("main"); }, true},
};

INSTANTIATE_TEST_SUITE_P(Forms, Conditions, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, FalseIfStopsAtTheFirstEndifWhateverLiesBetween) {
  Asm a;
  // Flag 9 is clear, so the outer if fails and its search does not count the nested if. It stops
  // at the first endif, which skips flag 1 but sets flag 2, although that lies inside the outer
  // block.
  a.IfFlag('+', 9).IfFlag('-', 9).Flag('+', 1).Endif().Flag('+', 2).Endif().Flag('+', 3).Wait(0).End();
  Start(a);
  while (player.Mode == PlayRun) player.RunRecords();
  EXPECT_EQ(player.Flags[1], 0);
  EXPECT_EQ(player.Flags[2], 1);
  EXPECT_EQ(player.Flags[3], 1);
}

TEST_F(PlayerTest, FalseIfWithoutEndifEndsTheScenario) {
  Asm a;
  // The failed if finds neither else nor endif, so the search itself runs into the end of the
  // data.
  a.IfFlag('+', 9).Flag('+', 1).End();
  Start(a);
  int ends = 0;
  player.OnScenarioEnd = [&](int32_t) { ++ends; };
  player.RunRecords();
  EXPECT_FALSE(player.Running);
  EXPECT_EQ(player.Mode, PlayEnded);
  EXPECT_EQ(player.Flags[1], 0);
  EXPECT_EQ(ends, 2);  // once by the stop, once more for the failed search
}

}  // namespace
