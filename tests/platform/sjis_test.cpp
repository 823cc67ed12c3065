#include "platform/sjis.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(platform::Utf8ToSjis("a\xE3\x81"), "a?");
  EXPECT_EQ(platform::SjisToUtf8(""), "");
}

TEST(Sjis, CodesToCharacters) {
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
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(platform::IsSjisLead(static_cast<uint8_t>(b)), lead) << b;
  }
}

}  // namespace
