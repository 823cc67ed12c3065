// The backlog beside typing: a line is stored when its record is read, before it is typed,
// and opening the backlog finishes the line being typed and holds the player still.
#include <string>

#include "msgwindow_fixture.h"

namespace {

using namespace wintest;

std::string Entry(TScnPlay& p, int32_t i) {
  const uint8_t* e = p.BacklogEntry(i);
  return e ? std::string(reinterpret_cast<const char*>(e)) : std::string("(none)");
}

class BacklogTyping : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    history = Layout("History", 20, 30, 25, 20, nullptr, 0, 0);
  }
  tagTXTLAYOUT* history = nullptr;
};

TEST_F(BacklogTyping, LinesAreStoredBeforeTheyAreTyped) {
  Asm a;
  a.Layout(kEvent).TextId(1).Text(kA + kI + kU).PageEnd().TextId(2).Text(kKana + "/p").PageEnd().End();
  Begin(a);
  player.SetTextSpeed(3);
  StepToTyping();
  ASSERT_EQ(player.Mode, PlayTyping);
  EXPECT_EQ(player.BacklogCount, 1);
  EXPECT_EQ(Entry(player, 0), kA + kI + kU);
  EXPECT_EQ(Drawn(), "") << "nothing typed yet";

  for (int i = 0; i < 40 && player.Mode != PlayPageWait; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayPageWait);
  EXPECT_EQ(Drawn(), kA + kI + kU);
  EXPECT_EQ(player.BacklogCount, 2);
  EXPECT_EQ(Entry(player, 1), "/");

  player.Advance();
  StepToTyping();
  EXPECT_EQ(player.BacklogCount, 3);
  EXPECT_EQ(Entry(player, 2), kKana + "/p") << "inline codes are kept";
}

TEST_F(BacklogTyping, OpeningFinishesTheLineAndHoldsThePlayer) {
  Asm a;
  a.Layout(kEvent).TextId(1).Text(kA + kI + kU).PageEnd().TextId(2).Text(kKana).PageEnd().End();
  Begin(a);
  player.SetTextSpeed(3);
  StepToTyping();
  for (int i = 0; i < 4; ++i) player.Step(false);
  ASSERT_EQ(Drawn(), kA);

  player.ToggleBacklog();
  ASSERT_TRUE(player.BacklogOpen);
  // The rest of the line is typed into the window at once; the page shows the stored line.
  const std::string drawn = Drawn();
  EXPECT_EQ(drawn.substr(0, 4), kI + kU);
  EXPECT_EQ(drawn.substr(4), kA + kI + kU);

  for (int i = 0; i < 20; ++i) player.Step(false);
  EXPECT_EQ(player.BacklogCount, 1) << "no record runs while the backlog is open";
  EXPECT_EQ(Drawn(), "");

  player.ToggleBacklog();
  EXPECT_FALSE(player.BacklogOpen);
  for (int i = 0; i < 40 && player.BacklogCount < 2; ++i) player.Step(false);
  EXPECT_EQ(player.BacklogCount, 2) << "play goes on after the backlog closes";
}

}  // namespace
