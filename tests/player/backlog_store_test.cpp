// The backlog ring: what each entry holds, the cuts, the wrap and the bounds.
#include <cstring>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "player_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "【" and "】"
const std::string kOpen = "\x81\x79";
const std::string kClose = "\x81\x7A";
// "あ"
const std::string kA = "\x82\xA0";

// Takes the whole 64-byte entry with its zeros, so bytes left from an earlier entry would show.
// The pointer must not be null, which is what BacklogEntry gives for an empty backlog.
std::string EntryText(const uint8_t* e) { return std::string(reinterpret_cast<const char*>(e), 64); }

std::string Padded(std::string s) {
  s.resize(64, '\0');
  return s;
}

// A voice reference whose pack-offset word is `offset`.
Bytes Reference(uint32_t offset) {
  // The first 16 bytes are a recognisable run from B0 to BF, and the last four are overwritten by
  // the offset.
  Bytes b(20);
  for (size_t i = 0; i < 20; ++i) b[i] = uint8_t(0xB0 + i);
  platform::PutU32(b.data() + 16, offset);
  return b;
}

void SetVoice(TScnPlay& p, const Bytes& ref) {
  // The field is longer than the reference, so the rest is cleared first.
  std::memset(p.VoiceRef, 0, sizeof p.VoiceRef);
  std::memcpy(p.VoiceRef, ref.data(), ref.size());
}

class BacklogStore : public PlayerTest {
 protected:
  // Runs the records until the scenario ends, passing every wait and typing step.
  void RunToEnd() {
    // The bound turns a scenario that never ends into a failure instead of a hang.
    for (int i = 0; i < 1000 && player.Mode != PlayEnded; ++i) player.RunRecords();
    ASSERT_EQ(player.Mode, PlayEnded);
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < player.BacklogCount; ++i) out.push_back(EntryText(player.BacklogEntry(i)));
    return out;
  }
};

TEST_F(BacklogStore, TextRecordsAndPageEndsAreStoredAsTheyRun) {
  Asm a;
  a.TextId(1).Text("first/c").Text("second").PageEnd().TextId(2).Text("third").PageEnd().End();
  Start(a);
  RunToEnd();
  // Each page end adds an entry of its own, holding just a slash.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Padded("first/c"), Padded("second"), Padded("/"), Padded("third"),
                                                 Padded("/")}));
  EXPECT_EQ(player.BacklogWrite, 5);
}

TEST_F(BacklogStore, PageEndsOfAFramelessWindowAreNotStored) {
  Asm a;
  a.TextId(1).Text("line").PageEnd().Text("more").End();
  Start(a);
  player.Frameless = true;
  RunToEnd();
  // The page end between the two lines leaves no slash entry here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Padded("line"), Padded("more")}));
}

TEST_F(BacklogStore, NothingIsStoredWhileTheCallReturnSlotIsSet) {
  // The function does nothing, because it is enough that the slot is set.
  player.OnCallReturn = [](int32_t) {};
  player.AddBacklogLine("text");
  SetVoice(player, Reference(7));
  player.AddBacklogSpeaker("name");
  EXPECT_EQ(player.BacklogCount, 0);
  EXPECT_EQ(player.BacklogWrite, 0);
  EXPECT_EQ(player.BacklogEntry(0), nullptr);
}

TEST_F(BacklogStore, TheRingWrapsAndKeepsTheNewest256) {
  for (int i = 1; i <= 300; ++i) player.AddBacklogLine("line " + std::to_string(i));
  EXPECT_EQ(player.BacklogCount, 256);
  EXPECT_EQ(player.BacklogWrite, 300) << "the write index is not wrapped";
  EXPECT_EQ(EntryText(player.BacklogEntry(0)), Padded("line 45"));
  EXPECT_EQ(EntryText(player.BacklogEntry(255)), Padded("line 300"));
  EXPECT_EQ(player.BacklogEntry(256), player.BacklogEntry(255)) << "past the newest gives the newest";
  EXPECT_EQ(player.BacklogEntry(100000), player.BacklogEntry(255));
  // 300 % 256 = 44 is the slot the next line would take, and it still holds the oldest entry.
  EXPECT_EQ(player.BacklogEntry(0), player.Backlog.get() + 64 * (300 % 256)) << "the oldest follows the newest";
  // Every entry lies inside the ring.
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* e = player.BacklogEntry(i);
    EXPECT_GE(e, player.Backlog.get());
    EXPECT_LE(e + 64, player.Backlog.get() + TScnPlay::kBacklogSize);
  }
}

TEST_F(BacklogStore, ClearingRestartsTheIndexesAndLeavesTheBytes) {
  player.AddBacklogLine("kept");
  player.ClearHistory();
  EXPECT_EQ(player.BacklogCount, 0);
  EXPECT_EQ(player.BacklogWrite, 0);
  EXPECT_EQ(player.BacklogEntry(0), nullptr);
  EXPECT_EQ(EntryText(player.Backlog.get()), Padded("kept"));
  player.AddBacklogLine("new");
  EXPECT_EQ(EntryText(player.BacklogEntry(0)), Padded("new"));
}

// Indexes as a save file may hold them: the count beyond the ring, the write index wrapped
// past the u32 range, a negative index asked for.
struct IndexCase {
  const char* name;
  uint32_t write;
  uint32_t count;
  int32_t ask;
  size_t slot;  // the entry given
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class BacklogIndexes : public PlayerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(BacklogIndexes, StayInsideTheRing) {
  const IndexCase& c = GetParam();
  player.BacklogWrite = int32_t(c.write);
  player.BacklogCount = int32_t(c.count);
  // With the count limited to 256, the slot is (write - count + ask) modulo 256. Write 10, count 3
  // and ask 0 give 7, while write 2 and count 5 give -3, which is slot 253.
  EXPECT_EQ(player.BacklogEntry(c.ask), player.Backlog.get() + 64 * c.slot);
}

const IndexCase kIndexes[] = {
    {"OldestOfFew", 10, 3, 0, 7},
    {"NewestOfFew", 10, 3, 2, 9},
    {"CountAboveTheRingIsAFullRing", 10, 1000, 0, 10},
    {"NegativeCountIsAFullRing", 10, 0xFFFFFFFF, 255, 9},
    {"WriteIndexBelowTheCount", 2, 5, 0, 253},
    {"WriteIndexAtTheTopOfTheRange", 0xFFFFFFFF, 256, 255, 254},
    {"NegativeAskGivesTheOldest", 10, 3, -5, 7},
};
INSTANTIATE_TEST_SUITE_P(Bounds, BacklogIndexes, ::testing::ValuesIn(kIndexes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- cuts

struct LineCase {
  const char* name;
  std::string text;
  std::string stored;  // before the NUL padding
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class BacklogLines : public PlayerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(BacklogLines, AreCutToTheirField) {
  const LineCase& c = GetParam();
  // The slot held other bytes before: nothing of them stays.
  player.AddBacklogLine(std::string(63, 'x'));
  // Going back to index 0 makes the next line land in the slot just filled with x.
  player.ClearHistory();
  player.AddBacklogLine(c.text);
  const std::string e = EntryText(player.BacklogEntry(0));
  EXPECT_EQ(e, Padded(c.stored));
  // The last byte stays 0, which leaves 63 bytes for text.
  EXPECT_EQ(e[63], '\0');
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A pair is kept only if it ends by byte 63. After 62 letters it would end at 64 and is left out,
// and the letter behind it does not move up. Of 40 pairs, 31 fit in 62 bytes.
const LineCase kLines[] = {
    {"Short", "abc", "abc"},
    {"Empty", "", ""},
    {"Exactly63", std::string(63, 'a'), std::string(63, 'a')},
    {"HundredBytesKeepTheFirst63", std::string(100, 'b'), std::string(63, 'b')},
    {"TwoByteCharacterAtTheEdgeIsLeftOut", std::string(62, 'c') + kA + "d", std::string(62, 'c')},
    {"TwoByteCharactersEndOnACharacter", Repeat(kA, 40), Repeat(kA, 31)},
    {"TwoByteCharacterEndingAt63IsKept", std::string(61, 'e') + kA + "f", std::string(61, 'e') + kA},
    {"LoneLeadByteAtTheEndIsLeftOut", "gh\x82", "gh"},
    {"TextEndsAtItsNul", std::string("ab\0cd", 5), "ab"},
    {"InlineCodesAreKept", "/n<12\x83\x8B>[Lword]/p", "/n<12\x83\x8B>[Lword]/p"},
};
INSTANTIATE_TEST_SUITE_P(Cuts, BacklogLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeakerCase {
  const char* name;
  std::string speaker;
  uint32_t voiceOffset;  // 0: no voice
  std::string storedName;
};
void PrintTo(const SpeakerCase& c, std::ostream* os) { *os << c.name; }

class BacklogSpeakers : public PlayerTest, public ::testing::WithParamInterface<SpeakerCase> {};

TEST_P(BacklogSpeakers, HoldTheNameAndTheVoice) {
  const SpeakerCase& c = GetParam();
  const Bytes ref = Reference(c.voiceOffset);
  SetVoice(player, ref);
  player.VoiceRef[20] = 0xEE;  // beyond the 20 bytes an entry keeps
  player.AddBacklogLine(std::string(63, 'x'));
  player.ClearHistory();
  player.AddBacklogSpeaker(c.speaker);

  // An entry is a percent sign, the name in its brackets and a 0, then either a hash with the 20
  // bytes of the voice reference or another 0.
  std::string expected = "%" + kOpen + c.storedName + kClose + std::string(1, '\0');
  if (c.voiceOffset != 0)
    expected.append(1, '#').append(ref.begin(), ref.end());
  else
    expected += std::string(1, '\0');
  ASSERT_LE(expected.size(), 64u);
  EXPECT_EQ(EntryText(player.BacklogEntry(0)), Padded(expected));
  EXPECT_EQ(player.BacklogCount, 1);
}

// With a voice, the parts around the name take 1 + 2 + 2 + 1 + 1 + 20 = 27 bytes, which leaves 37
// of the 64 for the name. Without one they take 7 and leave 57. Two-byte names are cut to whole
// characters, so 18 and 28 of them fit.
const SpeakerCase kSpeakers[] = {
    {"NameWithoutVoice", "Aki", 0, "Aki"},
    {"NameWithVoice", "Aki", 1200, "Aki"},
    {"FiftyBytesWithVoiceFillTheEntry", std::string(50, 'n'), 1200, std::string(37, 'n')},
    {"FiftyBytesWithoutVoiceStayWhole", std::string(50, 'n'), 0, std::string(50, 'n')},
    {"SixtyBytesWithoutVoiceKeep57", std::string(60, 'n'), 0, std::string(57, 'n')},
    {"TwoByteNameWithVoiceEndsOnACharacter", Repeat(kA, 25), 1200, Repeat(kA, 18)},
    {"TwoByteNameWithoutVoiceEndsOnACharacter", Repeat(kA, 30), 0, Repeat(kA, 28)},
    {"EmptyName", "", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Entries, BacklogSpeakers, ::testing::ValuesIn(kSpeakers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BacklogStore, AVoiceWithANegativeOffsetWordIsStillAVoice) {
  // As a signed number this offset is below zero, so a voice has to be recognised by a non-zero
  // word and not by a positive one.
  SetVoice(player, Reference(0x80000000u));
  player.AddBacklogSpeaker("A");
  const uint8_t* e = player.BacklogEntry(0);
  // The percent sign, two bytes of bracket, the letter, two bytes of bracket and the 0 fill bytes
  // 0 to 6.
  EXPECT_EQ(e[7], '#');
}

}  // namespace
