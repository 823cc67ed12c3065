// The picture seen test the gallery asks, and the menus the player loads for the host's screens.
#include "layers_fixture.h"
#include "menus/tmenuman.h"
#include "support/mbf_writer.h"

namespace {

class SeenMenusTest : public AttachedPlayerTest {
 protected:
  std::vector<uint8_t> Pic() { return testsupport::WriteBM(Solid(4, 4, 24, 1, 2, 3)); }
};

TEST_F(SeenMenusTest, PicturesSeenInLayerZeroAreSeenUnderAnyCase) {
  Pictures({{"EV", "ev01", Pic()}, {"EV", "ev02", Pic()}, {"SYS", "ev03", Pic()}});
  ASSERT_NE(player->LoadLayer("EV\\ev02", 0, 0, 0), nullptr);
  ASSERT_NE(player->LoadLayer("SYS\\ev03", 0, 0, 0), nullptr);
  struct Case {
    const char* name;
    bool seen;
  } cases[] = {
      {"EV\\ev02", true},  {"ev\\EV02", true},   // both sides are upper-cased
      {"EV\\ev01", false},                       // never shown
      {"SYS\\ev03", false},                      // shown, but outside the event folder
      {"EV\\ev09", false},                       // not in the archive
  };
  for (const Case& c : cases) EXPECT_EQ(player->IsCgSeen(c.name), c.seen) << c.name;
  // The lookups leave no handle open and show no message.
  EXPECT_EQ(player->PictureArchive->Handle, -1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SeenMenusTest, AnEntryWhoseTableByteWasWrittenByAnotherNameIsNotSeen) {
  Pictures({{"EV", "ev01", Pic()}});
  player->CgSeenTable[0] = uint8_t(TScnPlay::SeenCheckByte("EV\\EV02", 0));
  EXPECT_FALSE(player->IsCgSeen("EV\\ev01"));
  player->PictureArchive.reset();
  EXPECT_FALSE(player->IsCgSeen("EV\\ev01"));  // no archive at all
}

TEST_F(SeenMenusTest, LoadMenuBuildsTheMenuFromTheDataArchive) {
  testsupport::PictureSpec n = Solid(10, 10, 24, 9, 9, 9, 30, 40);
  const auto set = testsupport::WriteMBF({{"N_Go", testsupport::WriteBM(n)}, {"P_Cover", Pic()}});
  player->DataArchive = OpenArchive("data.arc", {{"Data", "Menu.mbf", set}});
  Owned<TMenuMan> menu = player->LoadMenu("data\\menu.mbf");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ItemCount(), 1);
  EXPECT_EQ(menu->GetItemName(0), "Go");
  EXPECT_EQ(menu->Parts.size(), 1u);
  EXPECT_TRUE(menu->Active);
  EXPECT_EQ(player->DataArchive->Handle, -1);  // the set's loader took the handle

  EXPECT_EQ(player->LoadMenu("Data\\None.mbf"), nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);  // the archive's missing-entry message
}

}  // namespace
