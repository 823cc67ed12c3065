/*
 * Checks the loading of animation tables, which hold cells made of image parts and sequences made
 * of frames. Most tables come from the writer helper, one is laid out by hand, and LoadTable
 * passes them to TAnm::Load through a handle. The version digit in the header selects the stored
 * layout, while the accessors present the same fields for all versions. A failed load must leave
 * the earlier contents in place, so a TAnm always has something to show, starting with its default
 * table.
 */
#include "resources/tanmr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/bytes.h"
#include "support/bal_writer.h"

namespace {

// Loads the bytes into the table through a memory file handle.
bool LoadTable(TAnm& anm, const std::vector<uint8_t>& bytes) {
  // Load leaves the handle open whether it succeeds or fails, so it is closed here after the
  // result is taken.
  int fd = balwriter::HandleFromBytes(bytes);
  EXPECT_GE(fd, 0);
  bool ok = anm.Load(fd);
  ::close(fd);
  return ok;
}

// The values sit near the limits of their fields: image 200 would turn negative in a signed byte,
// argument 250 still fits an unsigned one, and 65535 fills a 16-bit tick count. Cell "b" has no
// parts, which checks that an empty list does not shift what follows.
balwriter::Table SampleTable(int version) {
  balwriter::Table t;
  t.Version = version;
  t.Cells.push_back({"cell-a", {{5, -3, 7}, {200, 40, -1}}});
  t.Cells.push_back({"b", {}});
  t.Sequences.push_back({"seq", {{2, 7, 3, {11, 12, 13, 14, 15}}, {0, 0, 0}}});
  t.Sequences.push_back({"second", {{1, 250, 65535}}});
  return t;
}

}  // namespace

// A table that was never loaded is still usable: one sequence with a frame lasting one tick, and
// one cell without parts.
TEST(TAnm, NewTableHoldsUntitledSequenceAndOneCell) {
  TAnm anm;
  ASSERT_EQ(anm.SequenceCount(), 1);
  ASSERT_EQ(anm.CellCount(), 1);
  EXPECT_STREQ(anm.SequenceName(0), "Untitled0");
  EXPECT_STREQ(anm.CellName(0), "0");
  EXPECT_EQ(anm.PartCount(0), 0);
  const tagANMFRAME* f = anm.GetFrame(0, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Operation, 0);
  EXPECT_EQ(f->Argument, 0);
  EXPECT_EQ(f->Ticks, 1);
  EXPECT_EQ(f->Unused[0], 4096);
  EXPECT_EQ(f->Unused[1], 4096);
  EXPECT_EQ(f->Unused[2], 0);
}

TEST(TAnm, LoadsEveryVersion) {
  for (int version = 0; version <= 4; ++version) {
    SCOPED_TRACE(version);
    TAnm anm;
    ASSERT_TRUE(LoadTable(anm, balwriter::WriteAnm(SampleTable(version))));
    EXPECT_EQ(anm.Version, version);
    ASSERT_EQ(anm.CellCount(), 2);
    ASSERT_EQ(anm.SequenceCount(), 2);
    EXPECT_STREQ(anm.CellName(0), "cell-a");
    EXPECT_STREQ(anm.CellName(1), "b");
    EXPECT_STREQ(anm.SequenceName(1), "second");
    ASSERT_EQ(anm.PartCount(0), 2);
    EXPECT_EQ(anm.PartCount(1), 0);
    const tagANMPART* p = anm.GetCellPart(0, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Image, 200);
    EXPECT_EQ(p->X, 40);
    EXPECT_EQ(p->Y, -1);
    EXPECT_EQ(anm.GetCellPart(0, 0)->Image, 5);
    EXPECT_EQ(anm.GetCellPart(0, 0)->X, -3);

    ASSERT_EQ(anm.FrameCount(0), 2);
    const tagANMFRAME* f = anm.GetFrame(0, 0);
    EXPECT_EQ(f->Operation, 2);
    EXPECT_EQ(f->Argument, 7);
    EXPECT_EQ(f->Ticks, 3);
    EXPECT_EQ(f->Unused[0], 11);
    EXPECT_EQ(f->Unused[2], 13);
    // Versions 0 to 2 store only the fourth to sixth words; the seventh and eighth are 0.
    EXPECT_EQ(f->Unused[3], version >= 3 ? 14 : 0);
    EXPECT_EQ(f->Unused[4], version >= 3 ? 15 : 0);
    EXPECT_EQ(anm.GetFrame(1, 0)->Argument, 250);
    EXPECT_EQ(anm.GetFrame(1, 0)->Ticks, 65535);
  }
}

// Hand-made bytes, independent of the writer: a version-1 part whose first word is 0x0500
// and a version-2 frame stored as 02 07 03 00.
TEST(TAnm, OldVersionsWidenBytes) {
  // Only the digit differs between the two tables, so any difference in the result comes from how
  // the version is read.
  auto table = [](char digit) {
    platform::ByteWriter w;
    w.str("ANM");
    w.u8(uint8_t(digit));
    w.u16(0);
    w.u16(1);  // sequences
    w.u16(0);
    w.u16(1);  // cells
    w.u16(0);
    w.u16(1);  // parts
    w.str("c");
    // With the zeros the cell name fills 12 bytes here, while the sequence name below fills 28.
    w.zeros(11);
    // Version 1 takes the image from the high byte alone, giving 5. Version 2 takes the whole
    // word, giving 0x0500, or 1280.
    w.u16(0x0500);
    w.u16(0);
    w.s16(1);
    w.s16(2);
    w.u16(0);
    w.u16(1);  // frames
    w.str("s");
    w.zeros(27);
    // Operation and argument are one byte each, followed by the ticks word 3 and the words 9, 0
    // and 0. The 0xFF bytes would show up in the last two Unused words if they were read.
    const uint8_t frame[16] = {2, 7, 3, 0, 9, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    w.bytes(frame, sizeof frame);
    return w.buffer();
  };
  TAnm v1;
  ASSERT_TRUE(LoadTable(v1, table('1')));
  EXPECT_EQ(v1.GetCellPart(0, 0)->Image, 5);
  TAnm v2;
  ASSERT_TRUE(LoadTable(v2, table('2')));
  EXPECT_EQ(v2.GetCellPart(0, 0)->Image, 0x0500);
  const tagANMFRAME* f = v2.GetFrame(0, 0);
  EXPECT_EQ(f->Operation, 2);
  EXPECT_EQ(f->Argument, 7);
  EXPECT_EQ(f->Ticks, 3);
  EXPECT_EQ(f->Unused[0], 9);
  EXPECT_EQ(f->Unused[3], 0);
  EXPECT_EQ(f->Unused[4], 0) << "bytes 10-15 are not read";
}

TEST(TAnm, DigitsOutsideTheRangeReadAsTheNearestVersion) {
  // A digit above 4 has the version-4 layout, one below 0 the version-0 layout.
  std::vector<uint8_t> high = balwriter::WriteAnm(SampleTable(4));
  high[3] = '7';
  TAnm a;
  ASSERT_TRUE(LoadTable(a, high));
  EXPECT_EQ(a.Version, 7);
  EXPECT_EQ(a.GetCellPart(0, 1)->Image, 200);

  std::vector<uint8_t> low = balwriter::WriteAnm(SampleTable(0));
  // '/' is the character just before '0', so the digit comes out as -1. Version keeps that raw
  // value, as it keeps 7 above, and only the choice of layout is limited to 0 to 4.
  low[3] = '/';
  TAnm b;
  ASSERT_TRUE(LoadTable(b, low));
  EXPECT_EQ(b.Version, -1);
  EXPECT_EQ(b.GetCellPart(0, 1)->Image, 200);
  EXPECT_EQ(b.GetFrame(0, 0)->Ticks, 3);
}

TEST(TAnm, NamesFillingTheirFieldAreKeptWhole) {
  balwriter::Table t;
  // 28 characters leave no room for a NUL in the stored field, so the loaded name must get its own
  // terminator or reading it would run on into other data.
  t.Cells.push_back({std::string(28, 'c'), {}});
  t.Sequences.push_back({std::string(28, 's'), {}});
  TAnm anm;
  ASSERT_TRUE(LoadTable(anm, balwriter::WriteAnm(t)));
  EXPECT_EQ(std::string(anm.CellName(0)), std::string(28, 'c'));
  EXPECT_EQ(std::string(anm.SequenceName(0)), std::string(28, 's'));
  EXPECT_EQ(anm.FrameCount(0), 0);
}

TEST(TAnm, IndexesAtOrBeyondTheCountGiveNothing) {
  TAnm anm;
  ASSERT_TRUE(LoadTable(anm, balwriter::WriteAnm(SampleTable(4))));
  // The sample has two of each kind, so 2 is the first index out of range. Lookups then give null
  // and counts give 0.
  EXPECT_EQ(anm.GetFrame(2, 0), nullptr);
  EXPECT_EQ(anm.FrameCount(2), 0);
  EXPECT_EQ(anm.GetFrame(0, 2), nullptr);
  EXPECT_EQ(anm.SequenceName(2), nullptr);
  EXPECT_EQ(anm.CellName(2), nullptr);
  EXPECT_EQ(anm.PartCount(2), 0);
  EXPECT_EQ(anm.GetCellPart(0, 2), nullptr);
  EXPECT_EQ(anm.GetCellPart(2, 0), nullptr);
}

// A wrong magic and a table cut short anywhere both fail and leave the table it held.
TEST(TAnm, BadTablesKeepWhatWasHeld) {
  const std::vector<uint8_t> good = balwriter::WriteAnm(SampleTable(4));
  std::vector<std::vector<uint8_t>> bad;
  std::vector<uint8_t> magic = good;
  magic[2] = 'X';
  bad.push_back(magic);
  // The cuts run from an empty file to one that lacks only its last byte, so even a failure at the
  // very end must not leave a half-replaced table.
  for (size_t cut : {size_t(0), size_t(7), size_t(11), size_t(30), good.size() - 1})
    bad.emplace_back(good.begin(), good.begin() + long(cut));
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    TAnm fresh;
    EXPECT_FALSE(LoadTable(fresh, bad[i]));
    EXPECT_EQ(fresh.SequenceCount(), 1);
    EXPECT_STREQ(fresh.SequenceName(0), "Untitled0");
    EXPECT_STREQ(fresh.CellName(0), "0");

    TAnm loaded;
    // The held table is version 2 and the bad ones carry the digit 4, so a Version stored before
    // the load has succeeded would be noticed.
    ASSERT_TRUE(LoadTable(loaded, balwriter::WriteAnm(SampleTable(2))));
    EXPECT_FALSE(LoadTable(loaded, bad[i]));
    EXPECT_EQ(loaded.Version, 2);
    EXPECT_EQ(loaded.CellCount(), 2);
    EXPECT_EQ(loaded.GetFrame(0, 0)->Argument, 7);
  }
}
