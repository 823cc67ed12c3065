// Music, sound effects and voices: the sound-library calls of each record and operation.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "platform/bytes.h"
#include "support/arcg_writer.h"
#include "support/fake_sound.h"
#include "support/hostile_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "ファイルが見つかりません:"
const std::string kNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";

// A 20-byte pack-voice reference.
Bytes PackVoice(uint8_t character, uint32_t size, uint32_t offset) {
  // Character, size and offset sit at bytes 8, 12 and 16, where the checks on VoiceRef read them
  // back. Byte 10 is 0 here and 0xFF in FileVoice.
  Bytes b(20, 0);
  for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(0xA0 + i);  // carried, not read
  b[8] = character;
  b[9] = 0x33;
  b[10] = 0;
  b[11] = 0x44;
  platform::PutU32(b.data() + 12, size);
  platform::PutU32(b.data() + 16, offset);
  return b;
}

// The arguments of an own-file voice record: 16 bytes, then the file name with its 0.
Bytes FileVoice(const std::string& file) {
  // The name starts at byte 16, where a pack reference keeps its offset. The extra byte is already
  // 0 and ends the name.
  Bytes b(16 + file.size() + 1, 0);
  b[8] = 5;
  b[10] = 0xFF;
  for (size_t i = 0; i < file.size(); ++i) b[16 + i] = uint8_t(file[i]);
  return b;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop for ever.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// A started player with a sound library, a data archive holding two effects and a voice pack.
class SoundTest : public PlayerTest {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain a slash, as in "CallsTheLibrary/MusicPlay", which would
    // be taken as a folder in the path. The process id keeps runs side by side from sharing files.
    for (char& c : name)
      if (c == '/') c = '_';
    const std::string base = ::testing::TempDir() + "sound_" + std::to_string(::getpid()) + "_" + name;
    arcPath = base + ".arc";
    vpkPath = base + ".vpk";
    testsupport::ArcgLayout layout;
    const auto arc = testsupport::BuildArcg(
        {{"SE", "A1", Bytes(10, 1)}, {"SE", "a.b", Bytes(7, 2)}, {"DATA", "other", Bytes(3, 3)}}, {}, &layout);
    ASSERT_TRUE(testsupport::WriteBytes(arcPath, arc));
    ASSERT_TRUE(testsupport::WriteBytes(vpkPath, Bytes(4096, 0)));
    // The library is given an effect as a place inside the archive, so the expected text is the
    // entry's offset and size, taken from the layout the writer reports.
    a1 = std::to_string(layout.dataOffsets[0]) + ", 10";
    ab = std::to_string(layout.dataOffsets[1]) + ", 7";
  }

  void TearDown() override {
    ::unlink(arcPath.c_str());
    ::unlink(vpkPath.c_str());
    for (const auto& f : extraFiles) ::unlink(f.c_str());
    PlayerTest::TearDown();
  }

  // Starts the scenario and connects the sound; the calls made so far are dropped.
  void Begin(const Asm& a) {
    // The scenario starts before the sound is connected, so its start cannot reach the log. The
    // final clear drops what setting the voice pack may have called. The script must be complete
    // before this call.
    Start(a);
    auto data = std::make_unique<TArcLoad>(&messages);
    ASSERT_TRUE(data->Open(arcPath));
    player.DataArchive = std::move(data);
    player.Sound = &sound;
    player.SetVoicePack(vpkPath);
    sound.Clear();
  }

  // The expected calls with "{arc}", "{vpk}", "{A1}" and "{ab}" (offset and size) filled in.
  std::vector<std::string> Expand(const std::vector<std::string>& calls) const {
    // Paths and offsets are known only at run time, so the case table uses placeholders and this
    // turns them into the exact text the fake library logs.
    std::vector<std::string> out;
    for (std::string s : calls) {
      ReplaceAll(s, "{arc}", arcPath);
      ReplaceAll(s, "{vpk}", vpkPath);
      ReplaceAll(s, "{A1}", a1);
      ReplaceAll(s, "{ab}", ab);
      out.push_back(s);
    }
    return out;
  }

  FakeSoundLibrary sound;
  std::string arcPath, vpkPath, a1, ab;
  std::vector<std::string> extraFiles;
};

// ---------------------------------------------------------------- one record each

struct RecordCase {
  const char* name;
  std::function<void(TScnPlay&)> before;  // state set up before the record runs
  std::function<void(testsupport::ScenarioAssembler&)> record;
  // The library calls in exact order, with the placeholders that Expand fills in.
  std::vector<std::string> calls;
  // In the table, music and effect records return false and end the frame, while voice records
  // return true, so the caller may run the next record at once.
  bool again;          // the interpreter's result
  int32_t musicTrack;  // the current track afterwards
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class SoundRecords : public SoundTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SoundRecords, CallsTheLibrary) {
  const RecordCase& c = GetParam();
  Asm a;
  c.record(a);
  // The flag record stands guard behind the tested one: if a single RunRecords call ran on too
  // far, flag 1 would be set.
  a.Flag('+', 1).Wait(0).End();
  Begin(a);
  if (c.before) c.before(player);
  // The preparation can call the library itself, as Playing3 does by starting track 3, so the log
  // is emptied again before the record runs.
  sound.Clear();

  EXPECT_EQ(player.RunRecords(), c.again);
  EXPECT_EQ(sound.Log(), Expand(c.calls));
  EXPECT_EQ(player.MusicTrack, c.musicTrack);
  EXPECT_EQ(player.Flags[1], 0);  // the record ended the frame or handed back
  EXPECT_TRUE(messages.shown.empty());
}

using A = testsupport::ScenarioAssembler;
// A track other than 0 must be current for the stop and fade-out cases, or a final track of 0
// would prove nothing.
void Playing3(TScnPlay& p) { p.PlayMusic(3); }
// Each character has one bit: 9 / 8 gives byte 1, and the remainder 1 gives bit 1, which is 0x02.
// Character 255 is likewise byte 31, bit 0x80.
void MuteCharacter9(TScnPlay& p) { p.VoiceMuteBits[1] = 0x02; }

// For music, track 0 stops whatever the kind; otherwise '<' fades in, '>' fades out and leaves
// track 0 as current even when the record names 7, and the other kinds play. An effect's first
// number decides its action: 0 stops all effects, a positive one is a volume cut to 100, so 250
// plays at 100, and a negative one is passed on as the fade step. Effects other than stop-all ask
// the effects switch first, and voices ask the voice switch before size, mute bit or pack can
// silence them.
const RecordCase kRecords[] = {
    // Music
    {"MusicPlay", nullptr, [](A& a) { a.Music('x', 5); }, {"RV_PlayWSM(5)"}, false, 5},
    {"MusicPlayKindZero", Playing3, [](A& a) { a.Music(0, 12); }, {"RV_PlayWSM(12)"}, false, 12},
    {"MusicFadeIn", nullptr, [](A& a) { a.Music('<', 7); }, {"RV_FadeInWSM(7, 2)"}, false, 7},
    {"MusicFadeOut", Playing3, [](A& a) { a.Music('>', 7); }, {"RV_FadeWSM(100, 0, -5)"}, false, 0},
    {"MusicFadeOutTrackZeroStops", Playing3, [](A& a) { a.Music('>', 0); }, {"RV_StopWSM()"}, false, 0},
    {"MusicFadeInTrackZeroStops", Playing3, [](A& a) { a.Music('<', 0); }, {"RV_StopWSM()"}, false, 0},
    {"MusicTrackZeroStops", Playing3, [](A& a) { a.Music('x', 0); }, {"RV_StopWSM()"}, false, 0},
    {"MusicNegativeTrackPassedOn", nullptr, [](A& a) { a.Music('x', -2); }, {"RV_PlayWSM(-2)"}, false, -2},
    // Sound effects
    {"EffectStopAll", Playing3, [](A& a) { a.Sound(0, 1, "A1.wav"); }, {"RV_StopWavAll()"}, false, 3},
    {"EffectPlay",
     nullptr,
     [](A& a) { a.Sound(80, 0, "A1.wav"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, A1.wav, {A1}, 80, 0)"},
     false,
     0},
    {"EffectLoops",
     nullptr,
     [](A& a) { a.Sound(1, 1, "A1"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, A1, {A1}, 1, 1)"},
     false,
     0},
    {"EffectLoopFlagIsSigned",
     nullptr,
     [](A& a) { a.Sound(50, -1, "A1.ogg"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, A1.ogg, {A1}, 50, -1)"},
     false,
     0},
    {"EffectAbove100PlaysAt100",
     nullptr,
     [](A& a) { a.Sound(250, 0, "A1.wav"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, A1.wav, {A1}, 100, 0)"},
     false,
     0},
    {"EffectEntryIgnoresCase",
     nullptr,
     [](A& a) { a.Sound(60, 0, "a1.WAV"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, a1.WAV, {A1}, 60, 0)"},
     false,
     0},
    {"EffectOnlyLastExtensionRemoved",
     nullptr,
     [](A& a) { a.Sound(60, 0, "a.b.wav"); },
     {"RV_GetWavEnabled()", "RV_PlayWav({arc}, a.b.wav, {ab}, 60, 0)"},
     false,
     0},
    {"EffectFadeOut",
     nullptr,
     [](A& a) { a.Sound(-20, 0, "A1.wav"); },
     {"RV_GetWavEnabled()", "RV_FadeOutWav(A1.wav, 100, 0, -20)"},
     false,
     0},
    {"EffectFadeOutOfMissingEntry",  // no lookup: only the library knows the name
     nullptr,
     [](A& a) { a.Sound(-5, 0, "gone.wav"); },
     {"RV_GetWavEnabled()", "RV_FadeOutWav(gone.wav, 100, 0, -5)"},
     false,
     0},
    // Voices
    {"VoiceFromPack",
     nullptr,
     [](A& a) { a.Voice(PackVoice(9, 300, 1200)); },
     {"RV_GetVoiceEnabled()", "RV_PlayVoice({vpk}, 1200, 300, 100)"},
     true,
     0},
    {"VoiceOfSizeZero", nullptr, [](A& a) { a.Voice(PackVoice(9, 0, 1200)); }, {"RV_GetVoiceEnabled()"}, true, 0},
    {"VoiceOfMutedCharacter",
     MuteCharacter9,
     [](A& a) { a.Voice(PackVoice(9, 300, 1200)); },
     {"RV_GetVoiceEnabled()"},
     true,
     0},
    {"VoiceOfOtherCharacterThanMuted",
     MuteCharacter9,
     [](A& a) { a.Voice(PackVoice(8, 300, 1200)); },
     {"RV_GetVoiceEnabled()", "RV_PlayVoice({vpk}, 1200, 300, 100)"},
     true,
     0},
    {"VoiceOfCharacter255Muted",
     [](TScnPlay& p) { p.VoiceMuteBits[31] = 0x80; },
     [](A& a) { a.Voice(PackVoice(255, 300, 1200)); },
     {"RV_GetVoiceEnabled()"},
     true,
     0},
    {"VoiceWithoutPack",
     [](TScnPlay& p) { p.SetVoicePack(""); },
     [](A& a) { a.Voice(PackVoice(9, 300, 1200)); },
     {"RV_GetVoiceEnabled()"},
     true,
     0},
};

// The case name becomes the last part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Records, SoundRecords, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- effects

TEST_F(SoundTest, MissingEffectShowsTheArchiveMessageAndPlayGoesOn) {
  Asm a;
  a.Sound(50, 0, "nothere.wav").Flag('+', 1).Wait(0).End();
  Begin(a);
  // A missing effect still ends the frame, like one that plays, so the flag record waits for the
  // second call.
  EXPECT_FALSE(player.RunRecords());
  EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_GetWavEnabled()"});
  ASSERT_EQ(messages.shown.size(), 1u);
  // The message names the entry as it was looked up: inside the folder "SE" and without the
  // extension.
  EXPECT_EQ(messages.shown[0].text, kNotFound + "SE\\nothere");
  EXPECT_FALSE(player.RunRecords());
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

TEST_F(SoundTest, EffectReleasesTheArchiveHandle) {
  Asm a;
  a.Sound(50, 0, "A1.wav").End();
  Begin(a);
  player.RunRecords();
  // The lookup leaves the archive closed; the library gets the archive's path with an offset and
  // size, and needs no handle from the player.
  EXPECT_EQ(player.DataArchive->Handle, -1);
  EXPECT_EQ(sound.Count("RV_PlayWav"), 1u);
}

TEST_F(SoundTest, EffectsOffPlayAndFadeNothing) {
  Asm a;
  a.Sound(50, 0, "A1.wav").Sound(-30, 0, "A1.wav").Sound(0, 0, "A1.wav").End();
  Begin(a);
  sound.wavEnabled = 0;
  // Each effect record ends its frame, so three records take three calls.
  for (int i = 0; i < 3; ++i) player.RunRecords();
  // Stopping every effect does not ask the switch.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_GetWavEnabled()", "RV_GetWavEnabled()", "RV_StopWavAll()"}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SoundTest, WithoutDataArchiveNothingPlays) {
  Asm a;
  a.Sound(50, 0, "A1.wav").End();
  Begin(a);
  // With no archive to search, the record still asks the switch, then plays nothing.
  player.DataArchive.reset();
  player.RunRecords();
  EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_GetWavEnabled()"});
}

// ---------------------------------------------------------------- skipping

// While skipping, effects that would start and voices do not play; fades still happen and
// the voice reference follows every voice record, so that a replay plays the last one.
TEST_F(SoundTest, SkippingPlaysNoEffectOrVoiceButFades) {
  Asm a;
  a.Sound(60, 0, "A1.wav").Sound(-10, 0, "A1.wav").Voice(PackVoice(3, 40, 800)).Music('x', 4).Wait(0).End();
  Begin(a);
  player.SetSkip(true);
  // Turning skipping on cuts off the current voice at once, after asking the voice switch.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_GetVoiceEnabled()", "RV_StopVoice()"}));
  sound.Clear();

  // The loop ends when the wait record changes the mode; the bound of 4 keeps a stuck script from
  // running for ever.
  for (int i = 0; i < 4 && player.Mode == PlayRun; ++i) player.Step(false);
  // The first switch query belongs to the effect that was held back, the second to the fade. The
  // voice record leaves no call at all, not even its switch query, and music starts as usual.
  EXPECT_EQ(sound.Log(), Expand({"RV_GetWavEnabled()", "RV_GetWavEnabled()", "RV_FadeOutWav(A1.wav, 100, 0, -10)",
                                 "RV_PlayWSM(4)"}));
  EXPECT_EQ(platform::GetU32(player.VoiceRef + 16), 800u);
  EXPECT_EQ(platform::GetU32(player.VoiceRef + 12), 40u);

  sound.Clear();
  player.ReplayVoice();
  // The replay reads the reference the skipped record left behind: offset 800, size 40.
  EXPECT_EQ(sound.Log(), Expand({"RV_PlayVoice({vpk}, 800, 40, 100)"}));
}

// ---------------------------------------------------------------- voices

TEST_F(SoundTest, VoicesOffPlayNothingAndAreNeverPlaying) {
  Asm a;
  a.Voice(PackVoice(1, 40, 800)).End();
  Begin(a);
  sound.voiceEnabled = 0;
  sound.voicePlaying = 1;
  EXPECT_TRUE(player.RunRecords());
  EXPECT_FALSE(player.IsVoicePlaying());
  player.StopVoice();
  // The record, the playing test and the stop each ask the switch once and go no further, although
  // the library would report a playing voice.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_GetVoiceEnabled()", "RV_GetVoiceEnabled()",
                                                   "RV_GetVoiceEnabled()"}));
  EXPECT_EQ(platform::GetU32(player.VoiceRef + 16), 800u);  // kept for a replay
}

TEST_F(SoundTest, VoicePlayingAndStopAskTheSwitchFirst) {
  Asm a;
  a.End();
  Begin(a);
  sound.voicePlaying = 1;
  EXPECT_TRUE(player.IsVoicePlaying());
  sound.voicePlaying = 0;
  EXPECT_FALSE(player.IsVoicePlaying());
  player.StopVoice();
  // With voices on, each query of the switch is followed by the real call, so the playing state
  // comes from the library both times.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_GetVoiceEnabled()", "RV_IsVoicePlaying()",
                                                   "RV_GetVoiceEnabled()", "RV_IsVoicePlaying()",
                                                   "RV_GetVoiceEnabled()", "RV_StopVoice()"}));
}

// Replay neither asks the voice switch nor the mute bits.
TEST_F(SoundTest, ReplayPlaysAMutedCharacterWithVoicesOff) {
  Asm a;
  a.Voice(PackVoice(9, 300, 1200)).End();
  Begin(a);
  player.VoiceMuteBits[1] = 0x02;
  player.RunRecords();
  // The mute bit holds the voice back, but the record still stores its reference, and the replay
  // below depends on that.
  EXPECT_EQ(sound.Count("RV_PlayVoice"), 0u);
  sound.voiceEnabled = 0;
  sound.Clear();
  player.ReplayVoice();
  EXPECT_EQ(sound.Log(), Expand({"RV_PlayVoice({vpk}, 1200, 300, 100)"}));
}

TEST_F(SoundTest, ReplayAfterALayoutRecordPlaysNothing) {
  Asm a;
  a.Voice(PackVoice(1, 30, 500)).Layout("").Wait(0).End();
  Begin(a);
  // The voice record returns before the layout record runs, so two calls are needed to reach the
  // layout.
  player.RunRecords();
  player.RunRecords();
  EXPECT_EQ(platform::GetU32(player.VoiceRef + 16), 0u);
  EXPECT_EQ(platform::GetU32(player.VoiceRef + 12), 30u);  // only the offset is forgotten
  sound.Clear();
  // With the offset at 0 the replay makes no call, even though the size is still 30.
  player.ReplayVoice();
  EXPECT_TRUE(sound.calls.empty());
}

TEST_F(SoundTest, MissingVoicePackSilencesVoicesAndReplays) {
  Asm a;
  a.Voice(PackVoice(1, 30, 500)).End();
  Begin(a);
  player.SetVoicePack(vpkPath + ".missing");
  // A pack that does not exist leaves the path empty instead of keeping the earlier one, so
  // neither the record nor the replay can play from the old pack.
  EXPECT_EQ(player.VoicePackPath, "");
  player.RunRecords();
  player.ReplayVoice();
  EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_GetVoiceEnabled()"});
}

TEST_F(SoundTest, VoiceFromItsOwnFile) {
  testsupport::HostileFolder folder;  // the install folder, made the current one
  ASSERT_TRUE(folder.Ready());
  std::filesystem::create_directories(folder.install + "/Voice");
  ASSERT_TRUE(testsupport::WriteBytes(folder.install + "/Voice/own_voice.wav", Bytes(321, 7)));
  // The script's spelling differs from the file on disk in case and separator, and the file must
  // be found all the same.
  const std::string file = "VOICE\\Own_Voice.wav";
  ASSERT_GT(file.size(), 4u);  // the name runs past byte 19 of the reference
  Asm a;
  a.Record('#', FileVoice(file)).End();
  Begin(a);
  // FileVoice writes character 5, whose bit 0x20 is part of 0xFF, so this voice would stay silent
  // if the bits applied to it.
  player.VoiceMuteBits[0] = 0xFF;  // the mute bits concern pack voices only
  EXPECT_TRUE(player.RunRecords());
  // The library gets the script's spelling of the name, offset 0 and the file's full size of 321
  // bytes.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_GetVoiceEnabled()", "RV_PlayVoice(" + file + ", 0, 321, 100)"}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player.VoiceRef + 16)), file);

  sound.Clear();
  player.ReplayVoice();  // its reference holds a name, not a place in the pack
  EXPECT_TRUE(sound.calls.empty());
}

// A voice file named outside the install folder, or one that is no regular file, is silent at
// once, and the scenario goes on.
TEST_F(SoundTest, VoiceFileOutsideTheFolderOrNoFileIsSilent) {
  testsupport::HostileFolder folder;
  ASSERT_TRUE(folder.Ready());
  ::alarm(20);  // a FIFO opened for reading would block for ever
  for (const auto& n : folder.Names()) {
    SCOPED_TRACE(n.kind + ": " + n.game);
    Asm a;
    a.Record('#', FileVoice(n.game)).Flag('+', 1).End();
    Begin(a);
    EXPECT_TRUE(player.RunRecords());
    // The switch query is the only call allowed, so a name that led to playback would show up in
    // the log.
    EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_GetVoiceEnabled()"});
    player.RunRecords();
    EXPECT_EQ(player.Flags[1], 1);
    sound.Clear();
    // The flag goes back to 0 so that the next name cannot pass on this one's result.
    player.Flags[1] = 0;
  }
  ::alarm(0);
}

TEST_F(SoundTest, VoiceFileThatCannotBeOpenedIsSilent) {
  Asm a;
  a.Record('#', FileVoice(::testing::TempDir() + "no_such_voice.wav")).Flag('+', 1).Wait(0).End();
  Begin(a);
  // A file that is not there does not end the frame: the record returns true as if the voice had
  // played, and the next call reaches the flag.
  EXPECT_TRUE(player.RunRecords());
  EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_GetVoiceEnabled()"});
  player.RunRecords();
  EXPECT_EQ(player.Flags[1], 1);
}

// A long voice record followed by a short one leaves nothing of the first behind.
TEST_F(SoundTest, VoiceReferenceIsTheWholeLastRecord) {
  Asm a;
  // The long name fills bytes 16 to 215 of the reference, so byte 100 holds a 'v' until the second
  // record, just 20 bytes long, replaces it.
  a.Record('#', FileVoice(std::string(200, 'v'))).Voice(PackVoice(2, 10, 20)).End();
  Begin(a);
  player.RunRecords();
  EXPECT_EQ(player.VoiceRef[100], 'v');
  player.RunRecords();
  const Bytes expected = PackVoice(2, 10, 20);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), player.VoiceRef));
  // The rest of the buffer up to its full size must be 0, not only the part the short record
  // covers.
  for (size_t i = 20; i < TScnPlay::kVoiceRefSize; ++i) ASSERT_EQ(player.VoiceRef[i], 0) << i;
}

TEST_F(SoundTest, IsVoiceMutedReadsTheCharactersBit) {
  Asm a;
  a.End();
  Begin(a);
  // Byte 2 starts at character 16, and 0x10 is bit 4, so 16 + 4 gives 20.
  player.VoiceMuteBits[2] = 0x10;  // character 20
  // All 256 ids are tried, so a wrong byte or bit order would show as an extra or a missing muted
  // character.
  for (int id = 0; id < 256; ++id) EXPECT_EQ(player.IsVoiceMuted(uint8_t(id)), id == 20) << id;
}

// ---------------------------------------------------------------- stopping

TEST_F(SoundTest, StopScenarioStopsMusicEffectsAndVoice) {
  Asm a;
  a.Music('x', 6).Wait(0).End();
  Begin(a);
  player.RunRecords();
  sound.Clear();
  player.StopScenario();
  // Music and effects stop without a query, while the voice goes through StopVoice, which asks its
  // switch first.
  EXPECT_EQ(sound.Log(),
            (std::vector<std::string>{"RV_StopWSM()", "RV_StopWavAll()", "RV_GetVoiceEnabled()", "RV_StopVoice()"}));
  EXPECT_EQ(player.MusicTrack, 0);
}

// A new game forgets the track without stopping what plays.
TEST_F(SoundTest, NewGameForgetsTheTrackWithoutStoppingIt) {
  Asm a;
  a.Music('x', 6).Wait(0).End();
  Begin(a);
  player.RunRecords();
  // The track must be 6 before the restart, or finding 0 afterwards would show nothing.
  ASSERT_EQ(player.MusicTrack, 6);
  sound.Clear();
  ASSERT_TRUE(player.StartScenario("main"));
  EXPECT_EQ(player.MusicTrack, 0);
  EXPECT_EQ(sound.Count("RV_StopWSM"), 0u);
  EXPECT_EQ(sound.Count("RV_FadeWSM"), 0u);
}

TEST_F(SoundTest, WithoutSoundLibraryRecordsRunSilently) {
  Asm a;
  a.Music('<', 8).Sound(40, 0, "A1.wav").Voice(PackVoice(1, 30, 500)).Flag('+', 1).Wait(0).End();
  Begin(a);
  // The library is taken away after Begin has emptied the log, so any later entry in it would mean
  // that a call still got through.
  player.Sound = nullptr;
  // Music, effect and voice take one call each, and the fourth runs the flag and the wait.
  for (int i = 0; i < 4; ++i) player.RunRecords();
  // The track number is still kept without a library, so the player's state follows the script.
  EXPECT_EQ(player.MusicTrack, 8);
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_FALSE(player.IsVoicePlaying());
  player.ReplayVoice();
  player.StopScenario();
  EXPECT_TRUE(sound.calls.empty());
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
