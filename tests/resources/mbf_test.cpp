/*
 * Checks how a picture set is loaded from a file or from inside an archive, and how its pictures
 * are then handed out. Load takes over an open handle positioned at the set and closes it, even
 * when the set is rejected. Below a stated total size the pictures are read at once; from that
 * size up only their offsets are recorded, and PictureAt reopens the path and keeps the results in
 * a four-slot cache. The tests build sets with the writer helpers and use its layout to find the
 * bytes to check or to patch.
 */
#include "resources/mbf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/arcload.h"
#include "support/arcg_writer.h"
#include "support/fake_messages.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

using testsupport::MbfOptions;
using testsupport::MbfPicture;

namespace {

// F_GETFD fails on a descriptor that is not open, so this asks about the handle without moving its
// position.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

std::vector<uint8_t> Picture(int w, int h, int bits, int16_t x, int16_t y, bool bc, uint32_t seed = 1) {
  testsupport::PictureSpec s;
  s.width = w;
  s.height = h;
  s.bits = bits;
  s.x = x;
  s.y = y;
  s.pixels = testsupport::PatternPixels(w, h, bits, seed);
  return bc ? testsupport::WriteBC(s) : testsupport::WriteBM(s);
}

class MBFTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "set.mbf") {
    // The process id keeps test programs running side by side apart. Within one test the same name
    // overwrites the earlier file.
    std::string p = ::testing::TempDir() + "mbf_" + std::to_string(::getpid()) + "_" + name;
    EXPECT_TRUE(testsupport::WriteBytes(p, bytes));
    paths.push_back(p);
    return p;
  }
  // Loads a set from a file of its own, read from the start.
  void Load(TMBF& set, const std::vector<uint8_t>& bytes) {
    std::string p = Write(bytes);
    int fd = platform::OpenRead(p);
    set.Load(p, fd);
    EXPECT_FALSE(IsOpen(fd));
  }
  void TearDown() override {
    for (auto& p : paths) ::unlink(p.c_str());
  }
  std::vector<std::string> paths;
};

TEST_F(MBFTest, WholeSetWithAndWithoutBase) {
  const std::vector<MbfPicture> pictures = {{"btn_on", Picture(10, 4, 24, 100, 200, true)},
                                            {"btn_off", Picture(7, 3, 32, -3, 5, false)},
                                            {"bar", Picture(5, 5, 8, 9, 9, true)}};
  for (bool base : {false, true}) {
    SCOPED_TRACE(base);
    MbfOptions o;
    if (base) o.base = Picture(20, 10, 24, 1, 2, true, 9);
    TMBF set;
    Load(set, testsupport::WriteMBF(pictures, o));
    EXPECT_FALSE(set.OnDemand);
    ASSERT_EQ(set.Count(), 3);
    if (base) {
      ASSERT_NE(set.Base, nullptr);
      EXPECT_EQ(set.Base->Width, 20);
      EXPECT_EQ(set.Base->X, 1);
      EXPECT_TRUE(set.Base->Name.empty());
    } else {
      EXPECT_EQ(set.Base, nullptr);
    }
    // The third picture was written with x = 9 but reports 0, because an 8-bit record does not
    // yield a position.
    const int widths[] = {10, 7, 5}, xs[] = {100, -3, 0};
    for (int i = 0; i < 3; ++i) {
      TDIBUnit* u = set.PictureAt(i);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->Name, pictures[size_t(i)].name);
      EXPECT_EQ(set.Entries[size_t(i)]->Name, pictures[size_t(i)].name);
      EXPECT_EQ(set.Entries[size_t(i)]->Index, i);
      EXPECT_EQ(u->Width, widths[i]);
      EXPECT_EQ(u->X, xs[i]);
    }
    // A base picture is stored as record 0 and moves the others up by one, so entry 1 is record 2
    // with a base and record 1 without.
    EXPECT_EQ(set.Entries[1]->FileOffset, int64_t(testsupport::LayoutOfMBF(pictures, o).records[base ? 2 : 1]));
    EXPECT_EQ(set.PictureAt(3), nullptr);
    EXPECT_EQ(set.PictureAt(-1), nullptr);
    EXPECT_EQ(set.FindPicture("btn_off"), set.PictureAt(1));
    // Names match by exact case, and the base picture cannot be found by name. Neither miss, nor
    // any hit in a fully loaded set, touches the cache.
    EXPECT_EQ(set.FindPicture("BTN_OFF"), nullptr);
    EXPECT_EQ(set.FindPicture("base"), nullptr);
    EXPECT_EQ(set.CacheCount, 0);
  }
}

TEST_F(MBFTest, ThresholdOfTheTotalSize) {
  const std::vector<MbfPicture> pictures = {{"a", Picture(4, 4, 24, 0, 0, false)}};
  // The size stated in the header decides, not the real length of this tiny file. 0x480000 itself
  // is already on demand, and 0xFFFFFFFF must compare as unsigned, since as a signed value it
  // would be -1 and fall below the limit.
  for (auto [total, onDemand] : {std::pair{0x480000u, true}, std::pair{0x47FFFFu, false}, std::pair{0xFFFFFFFFu, true}}) {
    MbfOptions o;
    o.totalSize = total;
    TMBF set;
    Load(set, testsupport::WriteMBF(pictures, o));
    EXPECT_EQ(bool(set.OnDemand), onDemand) << total;
    EXPECT_EQ(set.Entries[0]->Picture != nullptr, !onDemand);
    ASSERT_NE(set.PictureAt(0), nullptr);
    EXPECT_EQ(set.PictureAt(0)->Width, 4);
  }
}

TEST_F(MBFTest, WrongMagicThroughAnArchiveClosesTheHandle) {
  FakeMessageBoxes messages;
  auto bytes = testsupport::WriteMBF({{"a", Picture(4, 4, 24, 0, 0, false)}});
  bytes[3] = '1';
  TArcLoad arc(&messages);
  ASSERT_TRUE(arc.Open(Write(testsupport::BuildArcg({{"data", "menu.mbf", bytes}}), "a.arc")));
  ASSERT_TRUE(arc.Find("DATA\\menu.mbf"));
  // The number is copied now because the check that it was closed comes after the archive has let
  // go of it.
  int fd = arc.Handle;
  TMBF set;
  set.Load(arc.Path, arc.Handle);
  arc.Detach();
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.Base, nullptr);
}

// A set of more than 0x480000 bytes inside an archive, fetched on demand through the archive path.
TEST_F(MBFTest, OnDemandCacheKeepsHeldPicturesAlive) {
  std::vector<MbfPicture> pictures;
  // Each picture has 640 * 3 * 512 = 983040 pixel bytes, so five make 4915200, just above 0x480000
  // (4718592). Four would be too few. The index is also the seed and sets the position, so each
  // picture can be told apart later.
  for (int i = 0; i < 5; ++i)
    pictures.push_back({std::string(1, char('A' + i)), Picture(640, 512, 24, int16_t(i), int16_t(10 * i), false, uint32_t(i))});
  MbfOptions o;
  o.base = Picture(16, 16, 24, 0, 0, true);
  const auto bytes = testsupport::WriteMBF(pictures, o);
  ASSERT_GE(bytes.size(), 0x480000u);
  FakeMessageBoxes messages;
  TArcLoad arc(&messages);
  ASSERT_TRUE(arc.Open(Write(testsupport::BuildArcg({{"", "pad", std::vector<uint8_t>(333, 1)}, {"data", "big.mbf", bytes}}), "big.arc")));
  ASSERT_TRUE(arc.Find("data\\big.mbf"));
  const uint32_t setStart = arc.EntryOffset;
  TMBF set;
  set.Load(arc.Path, arc.Handle);
  arc.Detach();
  ASSERT_TRUE(set.OnDemand);
  ASSERT_EQ(set.Count(), 5);
  ASSERT_NE(set.Base, nullptr);
  EXPECT_EQ(set.Base->Width, 16);
  const auto layout = testsupport::LayoutOfMBF(pictures, o);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(set.Entries[size_t(i)]->Picture, nullptr);
    // Offsets count from the start of the archive, not of the set, because a later fetch opens the
    // archive path itself. The + 1 skips the base record.
    EXPECT_EQ(set.Entries[size_t(i)]->FileOffset, int64_t(setStart + layout.records[size_t(i) + 1]));
  }

  // The slots hold entry indexes, so their order can be compared directly.
  auto slots = [&] { return std::vector<int>(set.CacheSlots, set.CacheSlots + 4); };
  TDIBUnit* held[5];
  for (int i = 0; i < 5; ++i) held[i] = set.PictureAt(i);
  // Four pictures fill the slots and the fifth takes over the last one, so index 3 gives way to
  // index 4.
  EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(set.CacheCount, 4);
  EXPECT_EQ(set.Entries[3]->Picture, nullptr) << "D left the cache";
  // D is still usable by whoever holds it.
  ASSERT_NE(held[3], nullptr);
  EXPECT_EQ(held[3]->Name, "D");
  EXPECT_EQ(held[3]->Y, 30);
  const auto pixelsD = testsupport::PatternPixels(640, 512, 24, 3);
  EXPECT_EQ(std::vector<uint8_t>(held[3]->Pixels, held[3]->Pixels + pixelsD.size()), pixelsD);

  EXPECT_EQ(set.FindPicture("C"), held[2]);
  // A hit swaps the picture with the one in slot 0: C (2) moves to the front, A (0) goes to slot
  // 2, and B and the last slot stay as they were.
  EXPECT_EQ(slots(), (std::vector<int>{2, 1, 0, 4}));
  // D comes back as the same unit and takes slot 3 from E.
  EXPECT_EQ(set.PictureAt(3), held[3]);
  EXPECT_EQ(slots(), (std::vector<int>{2, 1, 0, 3}));
  EXPECT_EQ(set.Entries[4]->Picture, nullptr);
  EXPECT_EQ(held[4]->Width, 640);
  // E was pushed out just before, yet the same pointer comes back: leaving the cache clears the
  // entry's Picture but does not end the unit's life.
  EXPECT_EQ(set.PictureAt(4), held[4]);
}

TEST_F(MBFTest, OnDemandFetchWithoutTheFileGivesAnEmptyPicture) {
  MbfOptions o;
  o.totalSize = 0x480000;
  TMBF set;
  std::string p = Write(testsupport::WriteMBF({{"a", Picture(4, 4, 24, 0, 0, false)}}, o));
  // Load only records where the picture is. The file is removed before the first fetch, so opening
  // the path again must fail.
  set.Load(p, platform::OpenRead(p));
  ::unlink(p.c_str());
  TDIBUnit* u = set.PictureAt(0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Width, 0);
  EXPECT_EQ(u->Name, "a");
  // The empty unit is kept like a loaded one, so a second request returns it and callers do not
  // get null.
  EXPECT_EQ(set.PictureAt(0), u);
}

TEST_F(MBFTest, DamagedSets) {
  const std::vector<MbfPicture> pictures = {{"one", Picture(4, 2, 24, 0, 0, false)},
                                            {"two", Picture(3, 3, 24, 0, 0, true)},
                                            {"three", Picture(2, 2, 8, 0, 0, false)}};
  const auto good = testsupport::WriteMBF(pictures);
  const auto layout = testsupport::LayoutOfMBF(pictures);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;  // of the entries made
    bool onDemand = false;
  };
  std::vector<Case> cases;
  // Works on a copy of the sound set, so each case carries exactly one kind of damage.
  auto patched = [&](auto f) {
    auto b = good;
    f(b);
    return b;
  };
  // A bad name length ends the reading of names, not of pictures: the entries from there on are
  // still made, with empty names.
  cases.push_back({"name length 0", patched([&](auto& b) { b[layout.nameRecords[1]] = 0; }), {"one", "", ""}});
  cases.push_back({"negative name length", patched([&](auto& b) { b[layout.nameRecords[1]] = 0xF0; }), {"one", "", ""}});
  cases.push_back({"name length past the table", patched([&](auto& b) { b[layout.nameRecords[2]] = 100; }), {"one", "two", ""}});
  // The x replaces the NUL after "two". The stored length still bounds the name, so it reads as
  // "twox" and the next name is found where it should be.
  cases.push_back({"name without NUL", patched([&](auto& b) { b[layout.nameRecords[1] + 5] = 'x'; }), {"one", "twox", "three"}});
  // The count is not believed beyond the records present, so three entries result rather than a
  // million.
  cases.push_back({"more pictures than the file holds", patched([](auto& b) { platform::PutS32(&b[4], 1000000); }),
                   {"one", "two", "three"}});
  cases.push_back({"negative count", patched([](auto& b) { platform::PutS32(&b[4], -1); }), {}});
  cases.push_back({"header size past the file", patched([](auto& b) { platform::PutS32(&b[8], 0x7FFFFFF0); }), {}});
  cases.push_back({"short file", std::vector<uint8_t>(good.begin(), good.begin() + 20), {}});
  {
    // A "BC" record whose size field sends the position back into itself.
    auto tiny = pictures;
    tiny[1].record = Picture(1, 1, 8, 0, 0, true);
    // The entry being read is kept, but the next position would not lie past this record, so
    // loading stops there and "three" is never made.
    platform::PutU32(&tiny[1].record[2], 5);
    cases.push_back({"record size sends the position back", testsupport::WriteMBF(tiny), {"one", "two"}});
  }
  {
    MbfOptions o;
    o.totalSize = 0x500000;
    auto b = testsupport::WriteMBF(pictures, o);
    // On demand, the record sizes are what leads from one record to the next. A size of 3 cannot
    // lead past "two", so the walk ends with two entries.
    platform::PutU32(&b[layout.records[1] + 2], 3);  // record size below its own header
    cases.push_back({"on demand, record size too small", b, {"one", "two"}, true});
    auto c = testsupport::WriteMBF(pictures, o);
    platform::PutU32(&c[layout.records[0] + 2], 0xFFFFFFF0);  // skips past the end
    cases.push_back({"on demand, record size past the file", c, {"one"}, true});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMBF set;
    Load(set, c.bytes);
    ASSERT_EQ(set.Count(), int(c.names.size()));
    EXPECT_EQ(bool(set.OnDemand), c.onDemand);
    for (int i = 0; i < set.Count(); ++i) {
      EXPECT_EQ(set.Entries[size_t(i)]->Name, c.names[size_t(i)]);
      // Every entry that was made gives a unit, however damaged the set.
      EXPECT_NE(set.PictureAt(i), nullptr);
    }
  }
}

}  // namespace
