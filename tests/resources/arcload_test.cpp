#include "resources/arcload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/bytes.h"
#include "platform/files.h"
#include "support/arcg_writer.h"
#include "support/fake_messages.h"

using testsupport::ArcgEntry;
using testsupport::Bytes;

namespace {

// "ファイルが見つかりません:" and "ファイルが開けません:"
const std::string kNotFound = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";
const std::string kCannotOpen = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1:";

// "ソ" is 0x83 0x5C: its second byte is a backslash. "表" is 0x95 0x5C.
const std::string kSo = "\x83\x5C";
const std::string kHyou = "\x95\x5C";

class ArcLoadTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "test.arc") {
    std::string path = ::testing::TempDir() + "arcload_" + std::to_string(::getpid()) + "_" + name;
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    paths.push_back(path);
    return path;
  }
  void TearDown() override {
    for (auto& p : paths) ::unlink(p.c_str());
  }
  // Reads the whole entry found last and closes the handle.
  static std::string ReadEntry(TArcLoad& arc) {
    std::string s(arc.EntrySize, '\0');
    EXPECT_EQ(arc.Read(s.data(), int(s.size())), int(s.size()));
    arc.Close();
    return s;
  }
  std::vector<std::string> paths;
  FakeMessageBoxes messages;
};

const std::vector<ArcgEntry> kEntries = {
    {"se", "a1_19288", Bytes("sound")},
    {"", "flgtbl", Bytes("flags")},
    {"data", "cursor.bal", Bytes("cursor")},
    {"data", "dup", Bytes("first")},
    {"data", "dup", Bytes("second")},
    {"data", "\x82\x60" "b", Bytes("fullwidth")},        // "Ａb": 0x82 0x60 is no letter to fold
    {"data", "x" + kSo, Bytes("so")},                       // name ends in a character whose second byte is 0x5C
    {"cg" + kHyou, "pic", Bytes("table folder")},           // folder name with such a character
    {"data", "\x83\x61", Bytes("fold second byte")},       // 0x61 'a' as second byte
    {"data", "", Bytes("empty file name")},
};

TEST_F(ArcLoadTest, Lookups) {
  TArcLoad arc(&messages);
  ASSERT_TRUE(arc.Open(Write(testsupport::BuildArcg(kEntries))));
  struct Case {
    std::string name;
    std::string content;  // empty: not found
    int index;
  };
  const Case cases[] = {
      {"SE\\A1_19288", "sound", 0},
      {"se\\a1_19288", "sound", 0},
      {"FlgTbl", "flags", 0},
      {"\\FlgTbl", "flags", 0},  // an empty folder part before the separator
      {"DATA\\Cursor.BAL", "cursor", 0},
      {"data\\dup", "first", 1},  // the first of two equal names
      {"data\\\x82\x60" "B", "fullwidth", 3},
      {"data\\\x82\x80" "b", "", -1},  // 0x60 is not folded from anything but 'A'-'Z': 0x80 differs
      {"data\\X" + kSo, "so", 4},
      {"CG" + kHyou + "\\PIC", "table folder", 0},
      {"data\\\x83\x41", "fold second byte", 5},  // 'A' as a second byte folds to 'a'
      {"data\\", "empty file name", 6},
      {"data\\\\dup", "first", 1},  // a doubled backslash: the folder part loses its final one
      {"se:a1_19288", "sound", 0},  // a colon separates as well
      {"data\\x", "", -1},
      {"nofolder\\dup", "", -1},
      {"dup", "", -1},  // bare names are in the folder with the empty name only
      {"x" + kSo, "", -1},  // not split at the 0x5C of the two-byte character: no folder "x\x83"
      {std::string(128, 'a'), "", -1},
      {"data\\" + std::string(200, 'b'), "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(arc.IndexOf(c.name), c.index);
    EXPECT_EQ(arc.LastName, c.name);
    if (c.index >= 0) {
      EXPECT_EQ(ReadEntry(arc), c.content);
    }
    messages.shown.clear();
    EXPECT_EQ(arc.Find(c.name), c.index >= 0);
    if (c.index >= 0) {
      EXPECT_EQ(arc.EntryIndex, c.index);
      EXPECT_EQ(ReadEntry(arc), c.content);
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, kNotFound + c.name);
    }
  }
}

TEST_F(ArcLoadTest, HandleIsLeftAtTheEntry) {
  TArcLoad arc(&messages);
  testsupport::ArcgLayout layout;
  ASSERT_TRUE(arc.Open(Write(testsupport::BuildArcg(kEntries, {}, &layout))));
  ASSERT_TRUE(arc.Find("DATA\\cursor.bal"));
  EXPECT_EQ(arc.EntryOffset, layout.dataOffsets[2]);
  EXPECT_EQ(arc.EntrySize, 6u);
  EXPECT_EQ(platform::TellFile(arc.Handle), int64_t(layout.dataOffsets[2]));

  // A second lookup replaces the handle without closing the first; a failed one keeps everything.
  int first = arc.Handle;
  ASSERT_GE(arc.IndexOf("se\\a1_19288"), 0);
  EXPECT_NE(arc.Handle, first);
  EXPECT_EQ(platform::TellFile(first), int64_t(layout.dataOffsets[2])) << "the earlier handle stays open";
  platform::CloseFile(first);
  int second = arc.Handle;
  EXPECT_EQ(arc.IndexOf("se\\missing"), -1);
  EXPECT_EQ(arc.Handle, second);
  EXPECT_EQ(arc.EntryOffset, layout.dataOffsets[0]);
  EXPECT_EQ(arc.EntrySize, 5u);

  arc.Detach();
  EXPECT_EQ(arc.Handle, -1);
  EXPECT_EQ(arc.EntrySize, 0u);
  EXPECT_EQ(arc.EntryOffset, 0u);
  platform::CloseFile(second);
  char c;
  EXPECT_EQ(arc.Read(&c, 1), 0);
}

TEST_F(ArcLoadTest, OpenRecordsPathDateAndRefusesBadHeaders) {
  {
    TArcLoad arc(&messages);
    std::string path = Write(testsupport::BuildArcg(kEntries));
    ASSERT_TRUE(arc.Open(path));
    EXPECT_EQ(arc.Path, path);
    EXPECT_NE(arc.ArchiveDate, -1);
    EXPECT_EQ(arc.Header[0], 'A');
    EXPECT_EQ(arc.Handle, -1);
  }
  testsupport::ArcgOptions badMagic, badVersion, longIndex;
  badMagic.magic = "ARCH";
  badVersion.version = 0x20000;
  longIndex.indexSizeDelta = 1;  // the index would run past the end of the file
  for (const auto* o : {&badMagic, &badVersion, &longIndex}) {
    TArcLoad arc(&messages);
    EXPECT_FALSE(arc.Open(Write(testsupport::BuildArcg(kEntries, *o))));
    messages.shown.clear();
    EXPECT_FALSE(arc.Find("FlgTbl"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNotFound + "FlgTbl");
  }
  TArcLoad missing(&messages);
  EXPECT_FALSE(missing.Open(::testing::TempDir() + "no_such_archive.arc"));
  EXPECT_TRUE(missing.Path.empty());
  EXPECT_FALSE(missing.Open(Write({'A', 'R', 'C'}, "short.arc")));
  EXPECT_EQ(missing.IndexOf("FlgTbl"), -1);
}

TEST_F(ArcLoadTest, UnopenableArchiveIsReported) {
  TArcLoad arc(&messages);
  std::string path = Write(testsupport::BuildArcg(kEntries));
  ASSERT_TRUE(arc.Open(path));
  ::unlink(path.c_str());
  EXPECT_FALSE(arc.Find("FlgTbl"));
  EXPECT_EQ(arc.Handle, -1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kCannotOpen + "FlgTbl");
  messages.shown.clear();
  EXPECT_EQ(arc.IndexOf("FlgTbl"), -1);
  EXPECT_TRUE(messages.shown.empty());
}

// Damaged index fields: every lookup that would need them fails without reading outside the index.
TEST_F(ArcLoadTest, DamagedIndexFindsNothingOutOfBounds) {
  const std::vector<ArcgEntry> entries = {{"", "a", Bytes("A")}, {"d", "b", Bytes("BB")}, {"d", "c", Bytes("CCC")}};
  testsupport::ArcgLayout layout;
  const auto good = testsupport::BuildArcg(entries, {}, &layout);
  using Patch = void (*)(std::vector<uint8_t>&, const testsupport::ArcgLayout&);
  struct Case {
    const char* what;
    Patch patch;
    std::vector<std::string> missing, present;
  };
  const Case cases[] = {
      {"folder count larger than the records",
       [](auto& b, auto&) { platform::PutU16(&b[16], 50); },
       {"x\\y"},
       {"a", "d\\c"}},
      {"folder name length zero",
       [](auto& b, auto& l) { b[l.folderRecords[1]] = 0; },
       {"d\\b"},
       {"a"}},
      {"folder name length past the index",
       [](auto& b, auto& l) { b[l.folderRecords[1]] = 255; },
       {"d\\b"},
       {"a"}},
      {"file table before the index",
       [](auto& b, auto& l) { platform::PutU32(&b[testsupport::RecordNumbers(b, l.folderRecords[1])], 3); },
       {"d\\b"},
       {"a"}},
      {"file table past the index",
       [](auto& b, auto& l) {
         platform::PutU32(&b[testsupport::RecordNumbers(b, l.folderRecords[1])], l.indexOffset + l.indexSize + 100);
       },
       {"d\\b"},
       {"a"}},
      {"file count larger than the records",
       [](auto& b, auto& l) { platform::PutU32(&b[testsupport::RecordNumbers(b, l.folderRecords[1]) + 4], 0xFFFFFFFF); },
       {"d\\z"},
       {"d\\c"}},
      {"file name length past the index",
       [](auto& b, auto& l) { b[l.fileRecords[1][1]] = 200; },
       {"d\\c"},
       {"d\\b"}},
      {"entry past the end of the archive",
       [](auto& b, auto& l) { platform::PutU32(&b[testsupport::RecordNumbers(b, l.fileRecords[1][0]) + 4], 0x7FFFFFFF); },
       {"d\\b"},
       {"d\\c"}},
      {"entry offset past the end of the archive",
       [](auto& b, auto& l) { platform::PutU32(&b[testsupport::RecordNumbers(b, l.fileRecords[1][1])], 0xFFFFFFF0); },
       {"d\\c"},
       {"d\\b"}},
      {"name without its NUL",
       [](auto& b, auto& l) { b[l.fileRecords[1][0] + 2] = 'q'; },  // "b\0" becomes "bq", ending at byte L
       {"d\\b"},
       {"d\\bq"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    c.patch(bytes, layout);
    TArcLoad arc(&messages);
    ASSERT_TRUE(arc.Open(Write(bytes)));
    for (const auto& n : c.missing) EXPECT_EQ(arc.IndexOf(n), -1) << n;
    for (const auto& n : c.present) {
      EXPECT_GE(arc.IndexOf(n), 0) << n;
      arc.Close();
    }
  }
}

}  // namespace
