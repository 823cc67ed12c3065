// Writers of sound data: the music file ("Zarel.WSM") and short PCM WAV tones.
#pragma once

#include <cstdint>
#include <vector>

struct MusicTrackSource {
  uint32_t number = 0;
  std::vector<uint8_t> data;  // WAV or Ogg Vorbis bytes
  uint32_t loopStart = 0;     // sample frame the loop returns to; 0 = the whole track
};

// The music file: header, track table in the order given, then each track's bytes.
std::vector<uint8_t> WriteMusicFile(const std::vector<MusicTrackSource>& tracks);

// A 16-bit PCM WAV of a sine tone at half loudness, each channel the same.
std::vector<uint8_t> MakeToneWav(double frequency, int milliseconds, int sampleRate = 22050, int channels = 1);
