/*
 * Checks the conversion between Shift-JIS (CP932) and UTF-8, and the byte-level helpers that cut,
 * store and search Shift-JIS text. Most tests run a table of cases through one or more functions
 * and print the case name on a failure. The thread through them is that a lead byte and the byte
 * after it form one unit. A cut may not split such a pair, and a second byte of 0x5C may not be
 * taken for a backslash.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Case {
  const char* name;
  std::string sjis;
  std::string utf8;
};

TEST(Sjis, ConvertsBothWays) {
  const Case cases[] = {
      {"ascii", "Zarel.arc 123", "Zarel.arc 123"},
      {"hiragana", "\x82\xe4\x82\xdf\x82\xdd\x82\xc7\x82\xe8", "ゆめみどり"},
      {"katakana", "\x83\x74\x83\x40\x83\x43\x83\x8b", "ファイル"},
      {"kanji", "\x8a\xbf\x8e\x9a", "漢字"},
      {"full-width tilde (CP932 only)", "\x81\x60", "～"},
      {"circled one (NEC row 13)", "\x87\x40", "①"},
      {"half-width katakana", "\xb1\xb2\xb3", "ｱｲｳ"},
      {"full-width minus", "\x81\x7c", "－"},
      {"mixed", "A\x82\xa0" "B", "AあB"},
  };
  // Each row is checked in both directions, so a row needs a pair that survives the round trip
  // exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8) << c.name;
    EXPECT_EQ(platform::Utf8ToSjis(c.utf8), c.sjis) << c.name;
  }
}

TEST(Sjis, BadBytesAreReplacedAndTheRestKept) {
  // A lone lead byte at the end.
  EXPECT_EQ(platform::SjisToUtf8("ab\x82"), "ab\xEF\xBF\xBD");
  // A lead byte with a trail byte that has no character, then more text.
  EXPECT_EQ(platform::SjisToUtf8("\x85\x40" "c"), "\xEF\xBF\xBD" "c");
  // A character with no Shift-JIS code, and broken UTF-8.
  EXPECT_EQ(platform::Utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");
  // E3 81 is the start of a three-byte character, and the two bytes together give a single
  // question mark.
  EXPECT_EQ(platform::Utf8ToSjis("a\xE3\x81"), "a?");
  EXPECT_EQ(platform::SjisToUtf8(""), "");
}

TEST(Sjis, CodesToCharacters) {
  // A code is either one byte or a lead byte times 256 plus a trail byte, as in 0x82A0. The result
  // 0 means that there is no such character.
  EXPECT_EQ(platform::SjisCodeToUnicode('A'), U'A');
  EXPECT_EQ(platform::SjisCodeToUnicode(0x82A0), U'あ');
  EXPECT_EQ(platform::SjisCodeToUnicode(0x8160), U'～');
  EXPECT_EQ(platform::SjisCodeToUnicode(0x8740), U'①');
  EXPECT_EQ(platform::SjisCodeToUnicode(0xB1), U'ｱ');
  EXPECT_EQ(platform::SjisCodeToUnicode(0x8540), 0u);  // unassigned row
  EXPECT_EQ(platform::SjisCodeToUnicode(0x82), 0u);    // a lead byte alone
  EXPECT_EQ(platform::SjisCodeToUnicode(0x4142), 0u);  // no lead byte
  EXPECT_EQ(platform::SjisCodeToUnicode(0x8200), 0u);  // bad trail byte
}

TEST(Sjis, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    // The gap from 0xA0 to 0xDF matters because the half-width katakana there, such as 0xB1, are
    // single bytes.
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(platform::IsSjisLead(static_cast<uint8_t>(b)), lead) << b;
  }
}

// "あ" is 82 A0; "ソ" is 83 5C, whose second byte is a backslash.
TEST(Sjis, FieldCutsKeepWholeCharacters) {
  struct Cut {
    const char* name;
    std::string text;
    size_t limit;
    size_t fit;          // a lone lead byte at the end kept
    size_t fitDropLead;  // and left out
  };
  const Cut cases[] = {
      {"empty", "", 4, 0, 0},
      {"zero limit", "ab", 0, 0, 0},
      {"exact fit", "a\x82\xa0" "b", 4, 4, 4},
      {"pair across the limit", "ab\x82\xa0", 3, 2, 2},
      {"pair at the limit", "ab\x82\xa0", 4, 4, 4},
      {"lone lead at the end", "ab\x82", 8, 3, 2},
      {"lone lead at the limit", "ab\x82", 3, 3, 2},
      {"0x5C as second byte", "\x83\x5c" "a", 1, 0, 0},
  };
  for (const auto& c : cases) {
    // The result is the longest length within the limit that splits no pair. For 61 62 82 A0 and a
    // limit of 3, the pair would end at 4, so the answer is 2.
    EXPECT_EQ(platform::SjisFitLength(c.text, c.limit), c.fit) << c.name;
    EXPECT_EQ(platform::SjisFitLength(c.text, c.limit, true), c.fitDropLead) << c.name;
    // The cut follows the form that keeps a lone lead byte at the end of the text.
    EXPECT_EQ(platform::SjisCut(c.text, c.limit), c.text.substr(0, c.fit)) << c.name;
  }
}

TEST(Sjis, FieldsStoreAndReadBack) {
  char field[5];
  // The filler shows whether the store also clears the bytes behind the text.
  std::memset(field, 'x', sizeof field);
  platform::PutSjisField(field, sizeof field, "abc\x82\xa0");  // the pair does not fit beside the 0
  // The pair would end at byte 5 and leave no room for the 0, so both of its bytes are dropped and
  // the rest of the field is zero.
  EXPECT_EQ(std::string(field, sizeof field), std::string("abc\0\0", 5));
  platform::PutSjisField(field, sizeof field, "a\x82\xa0" "b");  // exact fit with the final 0
  EXPECT_EQ(platform::FieldString(field, sizeof field), "a\x82\xa0" "b");
  platform::PutSjisField(field, sizeof field, "");
  EXPECT_EQ(platform::FieldString(field, sizeof field), "");
  const char full[3] = {'a', 'b', 'c'};  // no final 0: the whole field
  EXPECT_EQ(platform::FieldString(full, sizeof full), "abc");
}

TEST(Sjis, FileNameAfterTheLastRealBackslash) {
  struct Name {
    const char* name;
    std::string path;
    size_t last;  // of "\\"
    std::string file;
  };
  const size_t none = std::string::npos;
  const Name cases[] = {
      {"empty", "", none, ""},
      {"no folder", "a.mbf", none, "a.mbf"},
      {"folder", "EV\\a.mbf", 2, "a.mbf"},
      {"two folders", "a\\b\\c", 3, "c"},
      {"trailing backslash", "a\\", 1, ""},
      {"0x5C as second byte", "\x83\x5c" "a", none, "\x83\x5c" "a"},
      {"0x5C as second byte, then a folder", "\x83\x5c\\b", 2, "b"},
      {"trailing lead byte", "a\\\x82", 1, "\x82"},
      {"lead byte before a final backslash", "a\x82\\", none, "a\x82\\"},
  };
  for (const auto& c : cases) {
    // The search has to walk from the start, pair by pair. In 83 5C 5C 62 the first 5C belongs to
    // the pair, so the backslash is at 2. In 61 82 5C the 5C is taken by the lead byte and nothing
    // is found.
    EXPECT_EQ(platform::SjisFindLastOf(c.path, "\\"), c.last) << c.name;
    EXPECT_EQ(platform::SjisFileName(c.path), c.file) << c.name;
  }
  // The second argument is a set of characters, and the colon at 5 wins over the backslash at 3.
  EXPECT_EQ(platform::SjisFindLastOf("a:b\\c:d", "\\:"), 5u);
}

}  // namespace
