/*
 * Checks how an animation file is loaded, searched by name and released. Files are built in memory
 * by balwriter and passed to TBal::Load as an open descriptor; Load reads from the descriptor's
 * current position, fills Anm and Dbl along with the name lists and counts, and closes the
 * descriptor whether or not it succeeds. A wrong file magic makes the whole load fail, while a
 * damaged table or library only leaves that part at its defaults. The last test runs the full path
 * from an archive lookup to a loaded file.
 */
#include "resources/bal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/bytes.h"
#include "resources/arcload.h"
#include "support/arcg_writer.h"
#include "support/bal_writer.h"

namespace {

// F_GETFD fails on a closed descriptor. The answer only holds until another open reuses the
// number, so test it before opening anything else.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// "Mark" and "mark" differ only in case, so a lookup has to choose between them. The third name is
// one two-byte character whose second byte, 0x41, is also the code of 'A'.
balwriter::Table SampleTable() {
  balwriter::Table t;
  t.Cells.push_back({"Mark", {{0, 2, 3}}});
  t.Cells.push_back({"mark", {}});
  t.Cells.push_back({"\x83\x41", {}});  // "ア"
  t.Sequences.push_back({"Blink", {{balwriter::kImage, 0, 4}, {balwriter::kLoop, 0, 0}}});
  t.Sequences.push_back({"stop", {{balwriter::kEnd, 0, 0}}});
  return t;
}

balwriter::Library SampleLibrary() {
  balwriter::Library lib;
  lib.Images.push_back(balwriter::Image8(2, 2, {1, 0, 0, 1}, {0, 0xFFFFFF}));
  return lib;
}

}  // namespace

TEST(TBal, NewFileHasNoNamesAndOneReference) {
  TBal bal;
  EXPECT_EQ(bal.RefCount, 1);
  EXPECT_EQ(bal.CellCount, 0);
  EXPECT_EQ(bal.SequenceCount, 0);
  EXPECT_TRUE(bal.CellNames.empty());
  EXPECT_EQ(bal.IndexOfSequence("Untitled0"), -1);
  EXPECT_TRUE(bal.Name.empty());
}

// An animation file inside an archive: the handle stands at the entry, not at the file's start.
TEST(TBal, LoadsBothPartsFromTheHandlePositionAndClosesIt) {
  // The 100 filler bytes make any offset counted from the start of the descriptor, rather than
  // from the entry, land in the wrong place.
  std::vector<uint8_t> bytes(100, 0xEE);
  const std::vector<uint8_t> file = balwriter::WriteBal(SampleTable(), SampleLibrary());
  bytes.insert(bytes.end(), file.begin(), file.end());
  int fd = balwriter::HandleFromBytes(bytes, 100);
  ASSERT_GE(fd, 0);
  TBal bal;
  ASSERT_TRUE(bal.Load(fd));
  EXPECT_FALSE(IsOpen(fd));

  EXPECT_EQ(bal.CellCount, 3);
  EXPECT_EQ(bal.SequenceCount, 2);
  EXPECT_EQ(bal.CellNames, (std::vector<std::string>{"Mark", "mark", "\x83\x41"}));
  EXPECT_EQ(bal.SequenceNames, (std::vector<std::string>{"Blink", "stop"}));
  EXPECT_EQ(bal.Anm->GetCellPart(0, 0)->X, 2);
  EXPECT_EQ(bal.Anm->GetFrame(0, 1)->Operation, balwriter::kLoop);
  ASSERT_NE(bal.Dbl->GetBits(0), nullptr);
  // Rows are stored bottom first: the image is 1,0 over 0,1, so the data begins with 0,1.
  EXPECT_EQ(bal.Dbl->GetBits(0)[0], 0);
  EXPECT_EQ(bal.Dbl->GetBits(0)[1], 1);
}

TEST(TBal, NamesAreFoundWithoutRegardToCase) {
  int fd = balwriter::HandleFromBytes(balwriter::WriteBal(SampleTable(), SampleLibrary()));
  TBal bal;
  ASSERT_TRUE(bal.Load(fd));
  EXPECT_EQ(bal.IndexOfCell("MARK"), 0) << "a name stored twice gives the first";
  EXPECT_EQ(bal.IndexOfCell("mark"), 0);
  EXPECT_EQ(bal.IndexOfSequence("bLINK"), 0);
  EXPECT_EQ(bal.IndexOfSequence("STOP"), 1);
  EXPECT_EQ(bal.IndexOfSequence("Blin"), -1);
  EXPECT_EQ(bal.IndexOfCell("\x83\x41"), 2);
  EXPECT_EQ(bal.IndexOfCell("\x83\x61"), -1) << "second bytes of two-byte characters are not folded";
}

TEST(SameTextIgnoringCase, FoldsSingleByteAndFullWidthLetters) {
  EXPECT_TRUE(SameTextIgnoringCase("Cursor", "cURSOR"));
  EXPECT_TRUE(SameTextIgnoringCase("\x82\x60\x82\x79", "\x82\x81\x82\x9A"));  // "ＡＺ" and "ａｚ"
  EXPECT_FALSE(SameTextIgnoringCase("\x83\x41", "\x83\x61"));
  EXPECT_FALSE(SameTextIgnoringCase("ab", "abc"));
  // '[' is 0x5B and '{' is 0x7B, 0x20 apart just like 'A' and 'a', so folding by that bit alone
  // would wrongly match them.
  EXPECT_FALSE(SameTextIgnoringCase("[", "{"));
  EXPECT_TRUE(SameTextIgnoringCase("", ""));
}

TEST(TBal, WrongMagicReadsNothingAndClosesTheHandle) {
  std::vector<uint8_t> bytes = balwriter::WriteBal(SampleTable(), SampleLibrary());
  bytes[3] = '1';
  // The second input is only the first four bytes, so it ends right after the altered magic.
  for (const auto& b : {bytes, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)}) {
    int fd = balwriter::HandleFromBytes(b);
    TBal bal;
    EXPECT_FALSE(bal.Load(fd));
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(bal.CellCount, 0);
    EXPECT_TRUE(bal.SequenceNames.empty());
    EXPECT_EQ(bal.Dbl->Empty, 1);
  }
  TBal none;
  EXPECT_FALSE(none.Load(-1));
}

// A bad table or library keeps what it held; the file still loads.
TEST(TBal, BadPartsKeepTheirDefaults) {
  std::vector<uint8_t> bytes = balwriter::WriteBal(SampleTable(), SampleLibrary());
  bytes[32] = 'X';  // the table's magic
  int fd = balwriter::HandleFromBytes(bytes);
  TBal bal;
  ASSERT_TRUE(bal.Load(fd));
  EXPECT_FALSE(IsOpen(fd));
  // These defaults differ from a new TBal, which has no names at all: Load takes the names from
  // the table even when the table kept its defaults.
  EXPECT_EQ(bal.SequenceNames, std::vector<std::string>{"Untitled0"});
  EXPECT_EQ(bal.CellNames, std::vector<std::string>{"0"});
  EXPECT_EQ(bal.CellCount, 1);
  EXPECT_EQ(bal.Dbl->Count, 1);

  // Offsets of both parts beyond the end of the file.
  std::vector<uint8_t> far = balwriter::WriteBal(SampleTable(), SampleLibrary());
  // Read as signed 32-bit numbers these are -16 and the largest positive value, so both directions
  // out of range are covered.
  platform::PutU32(far.data() + 8, 0xFFFFFFF0);
  platform::PutU32(far.data() + 16, 0x7FFFFFFF);
  fd = balwriter::HandleFromBytes(far);
  TBal lost;
  ASSERT_TRUE(lost.Load(fd));
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(lost.SequenceNames, std::vector<std::string>{"Untitled0"});
  EXPECT_EQ(lost.Dbl->Empty, 1);
}

TEST(TBal, LastReleaseFreesTheFile) {
  // Must be on the heap, because the last Release frees the object.
  TBal* bal = new TBal;
  bal->AddRef();
  EXPECT_EQ(bal->RefCount, 2);
  bal->Release();
  EXPECT_EQ(bal->RefCount, 1) << "one reference is left";
  bal->Release();  // frees it; the sanitized build reports a leak otherwise
}

// The archive hands its entry handle to the file, which reads and closes it; the reader forgets it.
TEST(TBal, LoadsAnArchiveEntryHandedOverByTheReader) {
  const std::vector<uint8_t> file = balwriter::WriteBal(SampleTable(), SampleLibrary());
  const std::string path = ::testing::TempDir() + "bal_" + std::to_string(::getpid()) + ".arc";
  ASSERT_TRUE(testsupport::WriteBytes(
      path, testsupport::BuildArcg({{"data", "first.bin", std::vector<uint8_t>(77, 1)}, {"data", "cursor.bal", file}})));
  TArcLoad arc;
  ASSERT_TRUE(arc.Open(path));
  ASSERT_TRUE(arc.Find("DATA\\Cursor.bal"));
  // Kept apart because Detach sets arc.Handle to -1.
  const int fd = arc.Handle;
  TBal* bal = new TBal;
  EXPECT_TRUE(bal->Load(arc.Handle));
  // Load has already closed the descriptor, so the reader must forget the number instead of
  // closing it again.
  arc.Detach();
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(bal->IndexOfSequence("stop"), 1);
  EXPECT_NE(bal->Dbl->GetBits(0), nullptr);
  bal->Release();
  ::unlink(path.c_str());
}
