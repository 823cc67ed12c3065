// The compositor's list of picture sets.
#include <gtest/gtest.h>

#include "graphics/dibbox.h"
#include "resources/mbf.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

namespace {

std::vector<uint8_t> OnePictureSet() {
  testsupport::PictureSpec spec;
  spec.width = 2;
  spec.height = 2;
  return testsupport::WriteMBF({{"N_A", testsupport::WriteBM(spec)}});
}

// Name is what follows the last folder separator, while Path keeps the archive's name. Lookups
// compare with Name.
TEST(TDIBBoxSets, AreNamedByTheirFileNameAndFoundWithoutCase) {
  TDIBBox box;
  const auto bytes = OnePictureSet();
  TMBF* names = box.AddMBF("Zarel.arc", balwriter::HandleFromBytes(bytes), "DATA\\Names.mbf");
  // "\x83\x5c" (ソ) ends in a backslash byte that is no folder separator.
  TMBF* kana = box.AddMBF("Zarel.arc", balwriter::HandleFromBytes(bytes), "x\\\x83\x5c.mbf");
  // Forty equal bytes are no valid set, yet the caller gets a listed entry with no pictures
  // instead of null.
  TMBF* broken = box.AddMBF("Zarel.arc", balwriter::HandleFromBytes(std::vector<uint8_t>(40, 'q')), "Bad");
  EXPECT_EQ(names->Name, "Names.mbf");
  EXPECT_EQ(names->Count(), 1);
  EXPECT_EQ(names->Path, "Zarel.arc");
  EXPECT_EQ(kana->Name, "\x83\x5c.mbf");
  EXPECT_EQ(broken->Count(), 0) << "listed even when it did not load";
  EXPECT_EQ(box.FindMBF("NAMES.MBF"), names);
  // The folder is not stripped from the name looked up, so a full path finds nothing.
  EXPECT_EQ(box.FindMBF("DATA\\Names.mbf"), nullptr);

  // Deleting a set outside the list, or null, must leave all three entries in place.
  TMBF stranger;
  box.DeleteMBF(&stranger);
  box.DeleteMBF(nullptr);
  EXPECT_EQ(box.MBFList.size(), 3u);
  box.DeleteMBF(names);
  EXPECT_EQ(box.MBFList.size(), 2u);
  EXPECT_EQ(box.FindMBF("names.mbf"), nullptr);
}

}  // namespace
