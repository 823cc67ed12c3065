// The sound library on the real mixer (SDL_AUDIODRIVER=dummy plays in real time, silently).
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/bytes.h"
#include "platform/music_file.h"
#include "platform/sound_sdl.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

using platform::MusicTrack;
using platform::SdlSoundLibrary;

namespace {

// Polls until `done` holds or `seconds` pass; the result says which.
bool WaitUntil(const std::function<bool()>& done, double seconds = 5) {
  // The steady clock keeps the time limit right when the system time is changed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look catches a condition that came true during the final sleep.
  return done();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The tests use this to place a sound at a known offset between other bytes.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A run of one byte value forms neither a WAV header nor the music file's magic, so reading from a
// wrong offset cannot succeed by luck.
std::vector<uint8_t> Junk(size_t n) { return std::vector<uint8_t>(n, 0x5A); }

// Gives each test its own folder and an opened sound library. The library is declared after the
// folder, so it is destroyed first, while the files still exist.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0 leaves a driver already set in the environment alone. This has to come before RV_Init,
    // because SDL reads the variable when it opens the audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(folder_.Made());
    dir_ = folder_.Path();
    ASSERT_EQ(lib_.RV_Init(nullptr), 1);
  }
  // This runs even when SetUp failed before RV_Init, and closing a library that is not open only
  // returns 0.
  void TearDown() override { lib_.RV_Close(); }

  // Writes `bytes` to a file of the temporary folder and returns its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the path is returned. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  testsupport::TempFolder folder_{"zarel_sound"};
  std::string dir_;
  SdlSoundLibrary lib_;
};

// ---- the music file's table ----

std::vector<uint8_t> Header(const char* magic, uint32_t version, uint32_t count) {
  // The header takes 16 bytes: the magic, the version, the track count and a zero word. The track
  // entries follow directly.
  platform::ByteWriter w;
  w.bytes(magic, 4);
  w.u32(version);
  w.u32(count);
  w.u32(0);
  return w.buffer();
}

// Appends one entry of 16 bytes, so a table of n entries ends at byte 16 + 16 * n.
void Entry(std::vector<uint8_t>& file, uint32_t number, uint32_t offset, uint32_t size, uint32_t loop) {
  platform::ByteWriter w;
  w.u32(number);
  w.u32(offset);
  w.u32(size);
  w.u32(loop);
  file.insert(file.end(), w.buffer().begin(), w.buffer().end());
}

TEST(MusicTable, WrittenFileParses) {
  const auto a = MakeToneWav(440, 50), b = MakeToneWav(660, 30);
  const auto file = WriteMusicFile({{3, a, 100}, {1, b, 0}});
  std::vector<MusicTrack> t;
  ASSERT_TRUE(platform::ParseMusicTable(file.data(), file.size(), file.size(), t));
  // Tracks come back in the order of the file, 3 before 1, and are not sorted by number.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].number, 3u);
  // The sound data starts behind the header and two entries: 16 + 2 * 16 = 48. The second sound
  // follows the first without a gap.
  EXPECT_EQ(t[0].offset, 48u);
  EXPECT_EQ(t[0].size, a.size());
  EXPECT_EQ(t[0].loopStart, 100u);
  EXPECT_EQ(t[1].number, 1u);
  EXPECT_EQ(t[1].offset, 48u + a.size());
}

TEST(MusicTable, BadHeadersAndEntries) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool ok;
    size_t tracks;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, std::vector<uint8_t> f, bool ok, size_t n) { cases.push_back({what, f, ok, n}); };
  add("empty", {}, false, 0);
  add("short header", {'W', 'S', 'M', '0', 1, 0}, false, 0);
  add("bad magic", Cat({Header("WSM1", 1, 0)}), false, 0);
  add("bad version", Cat({Header("WSM0", 2, 0)}), false, 0);
  add("no tracks", Cat({Header("WSM0", 1, 0)}), true, 0);
  // Two entries need 32 bytes behind the header, but only 16 are there.
  add("count past the table", Cat({Header("WSM0", 1, 2), Junk(16)}), false, 0);
  // In 32 bits, 16 + 16 * 0xFFFFFFFF wraps around to 0, so a table end computed that way would
  // seem to fit the file.
  add("count too large", Cat({Header("WSM0", 1, 0xFFFFFFFF), Junk(64)}), false, 0);
  {
    // Six entries end at 16 + 6 * 16 = 112, which is therefore the first data byte. The file is
    // 120 bytes long, which leaves 8 bytes of data.
    auto f = Header("WSM0", 1, 6);
    Entry(f, 1, 112, 8, 0);           // good
    Entry(f, 2, 112, 9, 0);           // one byte past the end
    // The wrapped sum would be 0x10, which looks as if it lay well inside the file.
    Entry(f, 3, 0xFFFFFFF0, 0x20, 0); // offset + size wraps around 32 bits
    Entry(f, 0, 112, 8, 0);           // number 0
    Entry(f, 4, 112, 0, 0);           // empty
    Entry(f, 1, 100, 4, 0);           // a second track 1
    f.resize(120, 0);
    // Bad entries are left out one by one and do not make the whole table fail.
    add("entries", f, true, 1);
  }
  for (const auto& c : cases) {
    std::vector<MusicTrack> t;
    EXPECT_EQ(platform::ParseMusicTable(c.file.data(), c.file.size(), c.file.size(), t), c.ok) << c.what;
    EXPECT_EQ(t.size(), c.tracks) << c.what;
    if (c.tracks == 1) {
      // Offset 112 shows that the first entry for track 1 was kept and not the later one at 100.
      EXPECT_EQ(t[0].offset, 112u) << c.what;
    }
  }
}

TEST(MusicTable, LoopChunkAppendedToWav) {
  // 100 ms at 8000 frames a second make the 800 frames.
  const auto wav = MakeToneWav(440, 100, 8000, 2);  // 800 frames
  EXPECT_EQ(platform::WavFrameCount(wav.data(), wav.size()), 800u);
  const auto looped = platform::WavWithLoop(wav, 300);
  // The added chunk has 8 bytes of id and size, 36 bytes of fixed fields and one loop record of 24
  // bytes.
  ASSERT_EQ(looped.size(), wav.size() + 68);
  // The RIFF size at byte 4 counts everything after the first 8 bytes, so it has to grow with the
  // added chunk.
  EXPECT_EQ(platform::GetU32(looped.data() + 4), looped.size() - 8);
  const uint8_t* smpl = looped.data() + wav.size();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(smpl), 4), "smpl");
  // The 8 skips the chunk's id and size. The loop count is at 28 in the chunk's data and the loop
  // record starts at 36, which puts its start, end and play count at 44, 48 and 56.
  EXPECT_EQ(platform::GetU32(smpl + 8 + 28), 1u);     // one loop
  EXPECT_EQ(platform::GetU32(smpl + 8 + 44), 300u);   // start
  // The end of a loop is itself played, so 800 frames end at 799.
  EXPECT_EQ(platform::GetU32(smpl + 8 + 48), 799u);   // last frame
  EXPECT_EQ(platform::GetU32(smpl + 8 + 56), 0u);     // forever
  // A loop from frame 0 needs no chunk, and a start of 800 lies behind the last frame. Both give
  // the input back unchanged, as does data that is not a WAV.
  EXPECT_EQ(platform::WavWithLoop(wav, 0), wav);
  EXPECT_EQ(platform::WavWithLoop(wav, 800), wav);
  const std::vector<uint8_t> junk = Junk(64);
  EXPECT_EQ(platform::WavWithLoop(junk, 10), junk);
}

// ---- effects ----

TEST_F(SoundTest, EffectFromARangeOfABiggerFilePlaysAndEnds) {
  const auto tone = MakeToneWav(440, 200);
  // Mixed case and a backslash: the path is found as the game gives it.
  std::system(("mkdir '" + dir_ + "/sounds'").c_str());
  // The odd offset of 101 shows that a sound needs no alignment, and the bytes behind it must not
  // disturb it.
  Write("sounds/se.bin", Cat({Junk(101), tone, Junk(50)}));
  const std::string path = dir_ + "/Sounds\\SE.BIN";
  // The last argument chooses between playing once (0) and looping (1). Only a sound played once
  // can end by itself, as the wait below needs.
  ASSERT_EQ(lib_.RV_PlayWav(path, "a.wav", 101, uint32_t(tone.size()), 100, 0), 1);
  EXPECT_TRUE(lib_.EffectPlaying("a.wav"));
  EXPECT_TRUE(WaitUntil([&] { return !lib_.EffectPlaying("a.wav"); }));
  EXPECT_EQ(lib_.EffectsPlaying(), 0);
}

TEST_F(SoundTest, EffectsPlaySideBySideAndFadeByName) {
  const auto tone = MakeToneWav(440, 150);
  const std::string path = Write("se.bin", tone);
  const uint32_t n = uint32_t(tone.size());
  ASSERT_EQ(lib_.RV_PlayWav(path, "rain.wav", 0, n, 100, 1), 1);
  ASSERT_EQ(lib_.RV_PlayWav(path, "wind.wav", 0, n, 100, 1), 1);
  EXPECT_EQ(lib_.EffectsPlaying(), 2);
  // Playing a name again replaces the sound of that name.
  ASSERT_EQ(lib_.RV_PlayWav(path, "wind.wav", 0, n, 50, 1), 1);
  // Three calls with two different names leave two sounds.
  EXPECT_EQ(lib_.EffectsPlaying(), 2);
  Sleep(400);  // past the tone's length: looping effects go on
  EXPECT_TRUE(lib_.EffectPlaying("rain.wav"));
  EXPECT_TRUE(lib_.EffectPlaying("wind.wav"));

  // The call only starts the fade and returns 1 at once, so the end of the sound has to be waited
  // for.
  EXPECT_EQ(lib_.RV_FadeOutWav("rain.wav", 100, 0, -5), 1);
  EXPECT_TRUE(WaitUntil([&] { return !lib_.EffectPlaying("rain.wav"); }));
  EXPECT_TRUE(lib_.EffectPlaying("wind.wav"));
  // Fading a name that is not playing returns 0.
  EXPECT_EQ(lib_.RV_FadeOutWav("nothing.wav", 100, 0, -5), 0);

  // Unlike a fade, this takes effect before the call returns, so the count is checked without
  // waiting.
  EXPECT_EQ(lib_.RV_StopWavAll(), 1);
  EXPECT_EQ(lib_.EffectsPlaying(), 0);
}

TEST_F(SoundTest, KeptSoundsPlayUnderTheirKeys) {
  const auto click = MakeToneWav(880, 100);
  const std::string path = Write("data.arc", Cat({Junk(7), click}));
  ASSERT_EQ(lib_.RV_LoadStaticWav(path, 7, uint32_t(click.size()), "click"), 1);
  // A key that was not loaded plays nothing and returns 0.
  EXPECT_EQ(lib_.RV_PlayStaticWav("focus", 50), 0);
  EXPECT_EQ(lib_.RV_PlayStaticWav("click", 50), 1);
  EXPECT_EQ(lib_.RV_PlayStaticWav("click", 50), 1);
  // The same key played twice gives two sounds, whereas RV_PlayWav replaces a sound of the same
  // name.
  EXPECT_EQ(lib_.EffectsPlaying(), 2);
}

// ---- voices ----

TEST_F(SoundTest, VoicePlaysUntilItEndsAndANewOneReplacesIt) {
  const auto longVoice = MakeToneWav(300, 3000), shortVoice = MakeToneWav(500, 200);
  // The voices lie back to back, so the short one starts at the size of the long one.
  const std::string pack = Write("Zarel.VPK", Cat({longVoice, shortVoice}));
  ASSERT_EQ(lib_.RV_PlayVoice(pack, 0, uint32_t(longVoice.size()), 100), 1);
  EXPECT_EQ(lib_.RV_IsVoicePlaying(), 1);
  ASSERT_EQ(lib_.RV_PlayVoice(pack, uint32_t(longVoice.size()), uint32_t(shortVoice.size()), 100), 1);
  // This alone does not tell which voice is heard. The wait below does, because its limit of 2.5 s
  // is shorter than the long voice's 3 s.
  EXPECT_EQ(lib_.RV_IsVoicePlaying(), 1);
  EXPECT_EQ(lib_.EffectsPlaying(), 0);  // voices keep to their own channel
  // The short voice ends well before the long one would have.
  EXPECT_TRUE(WaitUntil([&] { return lib_.RV_IsVoicePlaying() == 0; }, 2.5));

  ASSERT_EQ(lib_.RV_PlayVoice(pack, 0, uint32_t(longVoice.size()), 100), 1);
  EXPECT_EQ(lib_.RV_StopVoice(), 1);
  EXPECT_EQ(lib_.RV_IsVoicePlaying(), 0);
}

// ---- switches and volumes ----

TEST_F(SoundTest, ChannelsSwitchedOffStaySilent) {
  // Two seconds are long enough that a sound found silent below was stopped and did not just run
  // out.
  const auto tone = MakeToneWav(440, 2000);
  const std::string path = Write("s.bin", tone);
  const uint32_t n = uint32_t(tone.size());
  // The sound is loaded while effects are on, so the later refusal to play it comes from the
  // switch and not from an unknown key.
  ASSERT_EQ(lib_.RV_LoadStaticWav(path, 0, n, "click"), 1);
  ASSERT_EQ(lib_.RV_PlayWav(path, "loop.wav", 0, n, 100, 1), 1);
  ASSERT_EQ(lib_.RV_PlayVoice(path, 0, n, 100), 1);

  // Effects and voices switched off stop at once, and nothing starts on them.
  lib_.RV_SetWavEnabled(0);
  lib_.RV_SetVoiceEnabled(0);
  EXPECT_EQ(lib_.RV_GetWavEnabled(), 0);
  EXPECT_EQ(lib_.RV_GetVoiceEnabled(), 0);
  EXPECT_EQ(lib_.EffectsPlaying(), 0);
  EXPECT_EQ(lib_.RV_IsVoicePlaying(), 0);
  EXPECT_EQ(lib_.RV_PlayWav(path, "a.wav", 0, n, 100, 0), 0);
  EXPECT_EQ(lib_.RV_PlayStaticWav("click", 50), 0);
  EXPECT_EQ(lib_.RV_PlayVoice(path, 0, n, 100), 0);
  EXPECT_EQ(lib_.EffectsPlaying(), 0);
  EXPECT_EQ(lib_.RV_IsVoicePlaying(), 0);

  lib_.RV_SetWavEnabled(1);
  lib_.RV_SetVoiceEnabled(1);
  EXPECT_EQ(lib_.RV_GetWavEnabled(), 1);
  EXPECT_EQ(lib_.RV_PlayWav(path, "a.wav", 0, n, 100, 0), 1);
  EXPECT_EQ(lib_.RV_PlayVoice(path, 0, n, 100), 1);

  // Music switched off plays muted and comes back when switched on.
  const std::string wsm = Write("Zarel.WSM", WriteMusicFile({{1, tone, 0}}));
  ASSERT_EQ(lib_.RV_LoadWSM(wsm), 1);
  lib_.RV_SetWSMVolume(100);
  lib_.RV_SetWSMEnabled(0);
  // Starting muted music succeeds, while effects and voices that are switched off return 0.
  ASSERT_EQ(lib_.RV_PlayWSM(1), 1);
  EXPECT_TRUE(lib_.MusicPlaying());
  EXPECT_EQ(lib_.MusicMixVolume(), 0);
  lib_.RV_SetWSMEnabled(1);
  // The volume of 100 set before the music was muted is kept, and 100 percent is 128 on the
  // mixer's scale.
  EXPECT_EQ(lib_.MusicMixVolume(), 128);
}

TEST_F(SoundTest, VolumesAreClampedAndScaled) {
  const auto tone = MakeToneWav(440, 2000);
  const std::string path = Write("s.bin", tone);
  const uint32_t n = uint32_t(tone.size());
  lib_.RV_SetWavVolume(250);
  // Both the channel volume of 250 and the sound's own 180 are limited to 100 percent, so their
  // product is the full 128.
  ASSERT_EQ(lib_.RV_PlayWav(path, "a.wav", 0, n, 180, 1), 1);
  EXPECT_EQ(lib_.EffectMixVolume("a.wav"), 128);
  // A new channel volume also reaches effects that are already playing, and negative values count
  // as 0.
  lib_.RV_SetWavVolume(-3);
  EXPECT_EQ(lib_.EffectMixVolume("a.wav"), 0);
  lib_.RV_SetWavVolume(70);
  ASSERT_EQ(lib_.RV_PlayWav(path, "b.wav", 0, n, 50, 1), 1);
  // The sound's own volume was limited to 100 when it started, so 0.7 * 128 = 89.6 gives 90.
  EXPECT_EQ(lib_.EffectMixVolume("a.wav"), 90);  // 70 % of 128, rounded
  // Channel and sound volumes multiply: 0.7 * 0.5 * 128 = 44.8 gives 45.
  EXPECT_EQ(lib_.EffectMixVolume("b.wav"), 45);  // 35 %

  const std::string wsm = Write("Zarel.WSM", WriteMusicFile({{1, tone, 0}}));
  ASSERT_EQ(lib_.RV_LoadWSM(wsm), 1);
  ASSERT_EQ(lib_.RV_PlayWSM(1), 1);
  lib_.RV_SetWSMVolume(1000);
  EXPECT_EQ(lib_.MusicMixVolume(), 128);
  lib_.RV_SetWSMVolume(-1);
  EXPECT_EQ(lib_.MusicMixVolume(), 0);
}

// ---- music ----

TEST_F(SoundTest, MusicLoopsFadesAndStops) {
  // Track 2 loops back to 0.25 s; track 1 to its start.
  const auto a = MakeToneWav(440, 500), b = MakeToneWav(550, 500);
  // The loop start is counted in frames: 5512 frames are 0.25 s at 22050 frames a second. The file
  // is written in lower case and loaded below as Zarel.WSM, so the name has to be found whatever
  // its case.
  Write("zarel.wsm", WriteMusicFile({{1, a, 0}, {2, b, 5512}}));
  ASSERT_EQ(lib_.RV_LoadWSM(dir_ + "/Zarel.WSM"), 1);
  EXPECT_EQ(lib_.RV_PlayWSM(3), 0);
  EXPECT_FALSE(lib_.MusicPlaying());

  // Where the position lands when it jumps back.
  auto positionAfterLoop = [&] {
    // The -1 stays when no jump is seen before the time limit, and the checks on the result then
    // fail.
    double last = lib_.MusicPosition(), after = -1;
    WaitUntil([&] {
      const double p = lib_.MusicPosition();
      // Only a fall of more than 0.05 s counts as the jump back, so small backward steps in the
      // reported position are ignored.
      if (p < last - 0.05) after = p;
      last = p;
      return after >= 0;
    });
    return after;
  };
  ASSERT_EQ(lib_.RV_PlayWSM(1), 1);
  const double from1 = positionAfterLoop();
  EXPECT_GE(from1, 0);
  // The position is read a little after the jump. The bound stays below the 0.25 s of track 2, so
  // the two loop starts cannot be confused.
  EXPECT_LT(from1, 0.2);
  ASSERT_EQ(lib_.RV_PlayWSM(2), 1);
  EXPECT_NEAR(positionAfterLoop(), 0.25, 0.01);
  EXPECT_TRUE(lib_.MusicPlaying());

  EXPECT_EQ(lib_.RV_FadeWSM(100, 0, -5), 1);
  // The music is still on right after the call, because the fade has only begun.
  EXPECT_TRUE(lib_.MusicPlaying());
  EXPECT_TRUE(WaitUntil([&] { return !lib_.MusicPlaying(); }));

  ASSERT_EQ(lib_.RV_PlayWSM(1), 1);
  // INT_MIN has no positive counterpart in an int, so simply negating the step would overflow.
  EXPECT_EQ(lib_.RV_FadeWSM(100, 0, INT_MIN), 1);  // the shortest fade
  EXPECT_TRUE(WaitUntil([&] { return !lib_.MusicPlaying(); }));

  ASSERT_EQ(lib_.RV_FadeInWSM(1, 2), 1);
  EXPECT_TRUE(lib_.MusicPlaying());
  EXPECT_EQ(lib_.RV_StopWSM(), 1);
  EXPECT_FALSE(lib_.MusicPlaying());
}

// ---- bad input ----

TEST_F(SoundTest, BadRangesAndDataPlayNothing) {
  const auto tone = MakeToneWav(440, 200);
  const uint32_t n = uint32_t(tone.size());
  // The tone fills the file from byte 10 to its end, so offset 11 with the same size reaches
  // exactly one byte too far.
  const std::string path = Write("se.bin", Cat({Junk(10), tone}));
  const std::string junk = Write("junk.bin", Junk(4000));
  // The range of 40 bytes used below fits this file, so the refusal has to come from the sound
  // data and not from the range.
  const std::string truncated = Write("cut.bin", std::vector<uint8_t>(tone.begin(), tone.begin() + 40));
  struct Case {
    const char* what;
    std::string path;
    uint32_t offset, size;
  };
  const Case cases[] = {
      {"one byte past the end", path, 11, n},
      {"offset past the end", path, 0xFFFFFF00u, 16},
      {"size past the end", path, 0, 0xFFFFFFFFu},
      {"empty range", path, 10, 0},
      {"not a sound", junk, 0, 4000},
      {"cut after the header", truncated, 0, 40},
      {"no such file", dir_ + "/missing.bin", 0, 16},
      {"no name", "", 0, 16},
  };
  // Each bad range goes through all three ways of reading a sound, and none of them may leave
  // something playing.
  for (const auto& c : cases) {
    EXPECT_EQ(lib_.RV_PlayWav(c.path, "x.wav", c.offset, c.size, 100, 0), 0) << c.what;
    EXPECT_EQ(lib_.RV_LoadStaticWav(c.path, c.offset, c.size, "click"), 0) << c.what;
    EXPECT_EQ(lib_.RV_PlayVoice(c.path, c.offset, c.size, 100), 0) << c.what;
    EXPECT_EQ(lib_.EffectsPlaying(), 0) << c.what;
    EXPECT_EQ(lib_.RV_IsVoicePlaying(), 0) << c.what;
  }
  // The failed loads above must not have left an entry under this key.
  EXPECT_EQ(lib_.RV_PlayStaticWav("click", 50), 0);
}

TEST_F(SoundTest, MalformedMusicFilesPlayNothing) {
  const auto tone = MakeToneWav(440, 200);
  auto goodAndBad = WriteMusicFile({{1, tone, 0}, {2, Junk(300), 0}, {3, tone, 0}});
  // Only the data of track 3 gets shorter. Its table entry keeps the full size, and tracks 1 and 2
  // stay complete.
  goodAndBad.erase(goodAndBad.end() - 10, goodAndBad.end());  // track 3 now runs past the end
  const std::string mixed = Write("mixed.wsm", goodAndBad);
  // Loading succeeds although two tracks are unusable, and the fault shows only when they are
  // played.
  ASSERT_EQ(lib_.RV_LoadWSM(mixed), 1);
  EXPECT_EQ(lib_.RV_PlayWSM(2), 0);  // not sound data
  EXPECT_EQ(lib_.RV_PlayWSM(3), 0);  // range past the end
  EXPECT_FALSE(lib_.MusicPlaying());
  EXPECT_EQ(lib_.RV_PlayWSM(1), 1);

  auto badMagic = WriteMusicFile({{1, tone, 0}});
  badMagic[0] = 'X';
  // The three files fail on the magic, on a length below the 16 bytes of a header, and on a count
  // of 1000 with no entries behind it.
  for (const auto& file : {badMagic, Junk(8), Header("WSM0", 1, 1000)}) {
    ASSERT_EQ(lib_.RV_LoadWSM(Write("bad.wsm", file)), 0);
    EXPECT_FALSE(lib_.MusicPlaying());  // loading another file stops the music
    // Track 1 was playable in the file loaded before, so this shows that a failed load also drops
    // the old table.
    EXPECT_EQ(lib_.RV_PlayWSM(1), 0);
    EXPECT_EQ(lib_.RV_FadeInWSM(1, 2), 0);
    EXPECT_EQ(lib_.RV_FadeWSM(100, 0, -5), 0);
  }
  EXPECT_EQ(lib_.RV_LoadWSM(""), 0);
  EXPECT_EQ(lib_.RV_LoadWSM(dir_ + "/missing.wsm"), 0);
  EXPECT_EQ(lib_.RV_PlayWSM(1), 0);
}

// ---- life cycle ----

TEST(SoundLifeCycle, CallsOutsideInitAreHarmless) {
  // This test does without the fixture, whose SetUp would already have opened the library.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlSoundLibrary lib;
  EXPECT_EQ(lib.RV_Close(), 0);
  EXPECT_EQ(lib.RV_LoadWSM("Zarel.WSM"), 0);
  EXPECT_EQ(lib.RV_SetWSMVolume(70), 0);
  EXPECT_EQ(lib.RV_SetWavEnabled(1), 0);
  // Both switches read 0 while the library is closed. The same getter gives 1 right after RV_Init,
  // so effects start switched on.
  EXPECT_EQ(lib.RV_GetWavEnabled(), 0);
  EXPECT_EQ(lib.RV_GetVoiceEnabled(), 0);
  EXPECT_EQ(lib.RV_LoadStaticWav("Zarel.arc", 0, 10, "click"), 0);
  EXPECT_EQ(lib.RV_PlayStaticWav("click", 50), 0);
  EXPECT_EQ(lib.RV_PlayWSM(1), 0);
  EXPECT_EQ(lib.RV_FadeInWSM(1, 2), 0);
  EXPECT_EQ(lib.RV_FadeWSM(100, 0, -5), 0);
  EXPECT_EQ(lib.RV_StopWSM(), 0);
  EXPECT_EQ(lib.RV_PlayWav("Zarel.arc", "a.wav", 0, 10, 100, 0), 0);
  EXPECT_EQ(lib.RV_FadeOutWav("a.wav", 100, 0, -5), 0);
  EXPECT_EQ(lib.RV_StopWavAll(), 0);
  EXPECT_EQ(lib.RV_PlayVoice("Zarel.VPK", 0, 10, 100), 0);
  EXPECT_EQ(lib.RV_StopVoice(), 0);
  EXPECT_EQ(lib.RV_IsVoicePlaying(), 0);

  ASSERT_EQ(lib.RV_Init(nullptr), 1);
  EXPECT_EQ(lib.RV_GetWavEnabled(), 1);
  EXPECT_EQ(lib.RV_Close(), 1);
  // Only the call that really closes the library returns 1.
  EXPECT_EQ(lib.RV_Close(), 0);
  EXPECT_EQ(lib.RV_PlayVoice("Zarel.VPK", 0, 10, 100), 0);
  ASSERT_EQ(lib.RV_Init(nullptr), 1);  // and it opens again
}

// ---- Ogg Vorbis, when the installed encoder can make some ----

TEST_F(SoundTest, OggVorbisPlaysAsEffectAndMusic) {
  const std::string ogg = dir_ + "/tone.ogg";
  const std::string cmd = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=0.3 "
                          "-c:a libvorbis -y '" + ogg + "' >/dev/null 2>&1";
  // A missing program and a missing encoder both give a non-zero status, and the test is then
  // skipped and not failed.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ffmpeg with libvorbis is not installed";
  std::ifstream in(ogg, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  const std::string pack = Write("pack.bin", Cat({Junk(33), bytes}));
  ASSERT_EQ(lib_.RV_PlayWav(pack, "o.ogg", 33, uint32_t(bytes.size()), 100, 0), 1);
  EXPECT_TRUE(WaitUntil([&] { return !lib_.EffectPlaying("o.ogg"); }));
  // Track 5 is the only entry, so it has to be found by its number and not by its place in the
  // table.
  ASSERT_EQ(lib_.RV_LoadWSM(Write("o.wsm", WriteMusicFile({{5, bytes, 0}}))), 1);
  ASSERT_EQ(lib_.RV_PlayWSM(5), 1);
  // The tone lasts 0.3 s, so music that is still on after 0.7 s has looped.
  Sleep(700);
  EXPECT_TRUE(lib_.MusicPlaying());
}

}  // namespace
