/*
 * Serialises sound data in memory through a byte writer. The music writer puts the whole track
 * table before the data, so it works out each offset from the sizes ahead of it; the tone writer
 * likewise fixes the frame count first, because the header sizes depend on it.
 */
#include "support/sound_writer.h"

#include <cmath>
#include <numbers>

#include "platform/bytes.h"
#include "platform/music_file.h"

std::vector<uint8_t> WriteMusicFile(const std::vector<MusicTrackSource>& tracks) {
  platform::ByteWriter w;
  w.bytes(platform::kMusicMagic, 4);
  w.u32(platform::kMusicVersion);
  w.u32(uint32_t(tracks.size()));
  w.u32(0);
  uint32_t offset = uint32_t(platform::MusicTableBytes(uint32_t(tracks.size())));
  for (const auto& t : tracks) {
    w.u32(t.number);
    w.u32(offset);
    w.u32(uint32_t(t.data.size()));
    w.u32(t.loopStart);
    // Tracks lie back to back: after one of 100 bytes, the next offset is 100 higher.
    offset += uint32_t(t.data.size());
  }
  for (const auto& t : tracks) w.bytes(t.data.data(), t.data.size());
  return w.buffer();
}

std::vector<uint8_t> MakeToneWav(double frequency, int milliseconds, int sampleRate, int channels) {
  // The 64-bit product keeps long tones from overflowing before the division.
  const uint32_t frames = uint32_t(int64_t(sampleRate) * milliseconds / 1000);
  const uint16_t blockAlign = uint16_t(2 * channels);
  const uint32_t dataBytes = frames * blockAlign;
  platform::ByteWriter w;
  w.str("RIFF");
  // The 36 covers "WAVE" (4), the format chunk (24) and the data chunk's header (8).
  w.u32(36 + dataBytes);
  w.str("WAVE");
  w.str("fmt ");
  w.u32(16);
  w.u16(1);  // PCM
  w.u16(uint16_t(channels));
  w.u32(uint32_t(sampleRate));
  w.u32(uint32_t(sampleRate) * blockAlign);
  w.u16(blockAlign);
  w.u16(16);
  w.str("data");
  w.u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
    const int16_t v = int16_t(std::lround(s * 16383));
    for (int c = 0; c < channels; ++c) w.s16(v);
  }
  return w.buffer();
}
