// Scenario files seen: marked when entered, tested under the exact name, and the script's tests on them.
#include <algorithm>

#include "player_fixture.h"

namespace {

// Checks the player's memory of which scenario files were entered, through its own query, through
// the script's conditions and at the table's limits. The scripts run a step first, since entering
// a file is what marks it.
TEST_F(PlayerTest, ScenarioFilesAreSeenUnderTheNameThatEnteredThem) {
  Asm other;
  other.FileEnd().End();
  Asm a;
  a.Call("@scene").Wait(0);
  Start(a, {{"scene", other.Data()}, {"never", other.Data()}});
  player.Step(false);
  struct Case {
    const char* name;
    bool seen;
  } cases[] = {
      {"main", true},  {"scene", true},
      {"SCENE", false},  // the archive finds it, but the check byte was made from "scene"
      {"never", false}, {"missing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(player.IsScenarioSeen(c.name), c.seen) << c.name;
  EXPECT_EQ(player.ScenarioArchive->Handle, -1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlayerTest, SeenTestsOfTheScriptPickTheirBranch) {
  Asm other;
  other.FileEnd().End();
  Asm a;
  a.Dot(31, Asm::Str("main")).Flag('+', 1).Else().Flag('+', 2).Endif();
  a.Dot(31, Asm::Str("never")).Flag('+', 3).Else().Flag('+', 4).Endif();
  a.Dot(32, Asm::Str("never")).Flag('+', 5).Else().Flag('+', 6).Endif();
  a.Dot(32, Asm::Str("main")).Flag('+', 7).Else().Flag('+', 8).Endif();
  a.Wait(0);
  Start(a, {{"never", other.Data()}});
  player.Step(false);
  // Record 31 takes its first branch when the file was seen, record 32 when it was not. "main" is
  // running and "never" was not entered, which gives 1 and 4, then 5 and 8.
  const std::vector<int> set = {1, 4, 5, 8};
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(player.Flags[i], std::count(set.begin(), set.end(), i) ? 1 : 0) << "flag " << i;
}

TEST_F(PlayerTest, EntriesBeyondTheTableAreNeitherMarkedNorSeen) {
  // The table's size is the first index past its end, and -1 lies before its start; neither may
  // write a byte.
  player.MarkScenarioSeen("x", int32_t(TScnPlay::kScenarioSeenSize));
  player.MarkScenarioSeen("x", -1);
  for (uint8_t b : player.ScenarioSeenTable) EXPECT_EQ(b, 0);
  player.MarkCgSeen("EV\\x", int32_t(TScnPlay::kCgSeenSize));
  for (uint8_t b : player.CgSeenTable) EXPECT_EQ(b, 0);
}

}  // namespace
