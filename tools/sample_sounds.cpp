// The sample game's sounds, all generated: short melodies for the music tracks, chimes and
// noise for the effects, blips for the menu sounds, and syllable-like tone runs for voices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "sample_game.h"
#include "support/sound_writer.h"

namespace sample {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Mono 16-bit samples in -1..1.
using Samples = std::vector<float>;

std::vector<uint8_t> Wav(const Samples& s) {
  std::vector<uint8_t> out(44 + s.size() * 2);
  auto put32 = [&](size_t at, uint32_t v) { platform::PutU32(out.data() + at, v); };
  auto put16 = [&](size_t at, uint16_t v) { platform::PutU16(out.data() + at, v); };
  std::copy_n("RIFF", 4, out.begin());
  put32(4, uint32_t(out.size() - 8));
  std::copy_n("WAVEfmt ", 8, out.begin() + 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, kRate);
  put32(28, kRate * 2);
  put16(32, 2);
  put16(34, 16);
  std::copy_n("data", 4, out.begin() + 36);
  put32(40, uint32_t(s.size() * 2));
  for (size_t i = 0; i < s.size(); ++i) {
    const float v = std::fmax(-1.0f, std::fmin(1.0f, s[i]));
    put16(44 + i * 2, uint16_t(int16_t(std::lround(v * 32000.0f))));
  }
  return out;
}

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a note with a soft attack and decay at `start` seconds; harmonics give it a bell-like colour.
void AddNote(Samples& s, double start, double seconds, double hz, double loud, double brightness = 0.3) {
  const size_t from = size_t(start * kRate), n = size_t(seconds * kRate);
  if (s.size() < from + n) s.resize(from + n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double env = std::fmin(1.0, t / 0.01) * std::exp(-3.0 * t / seconds);
    const double w = std::sin(2 * kPi * hz * t) + brightness * std::sin(4 * kPi * hz * t) +
                     brightness * 0.4 * std::sin(6 * kPi * hz * t);
    s[from + i] += float(loud * env * w);
  }
}

// A looping tune: melody notes (semitones from A4, 99 for a rest) over a repeated bass line.
Samples Tune(const std::vector<int>& melody, const std::vector<int>& bass, double beat) {
  Samples s;
  const double length = melody.size() * beat;
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] != 99) AddNote(s, i * beat, beat * 1.8, NoteHz(melody[i]), 0.22);
  for (size_t i = 0; i * beat * 2 < length; ++i)
    AddNote(s, i * beat * 2, beat * 2.2, NoteHz(bass[i % bass.size()] - 24), 0.18, 0.1);
  s.resize(size_t(length * kRate));  // exactly the tune, so that it loops on the beat
  return s;
}

Samples Chime(const std::vector<int>& notes, double gap) {
  Samples s;
  for (size_t i = 0; i < notes.size(); ++i) AddNote(s, i * gap, 0.6, NoteHz(notes[i]), 0.35, 0.5);
  return s;
}

// Running water: noise through a slowly moving one-pole filter.
Samples Water(double seconds) {
  Samples s(size_t(seconds * kRate));
  uint32_t r = 12345;
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    r = r * 1103515245u + 12345u;
    const double noise = double((r >> 8) & 0xFFFF) / 32768.0 - 1.0;
    const double t = double(i) / kRate;
    const double k = 0.08 + 0.05 * std::sin(2 * kPi * 3.0 * t);
    y += k * (noise - y);
    s[i] = float(y * 0.9 * std::fmin(1.0, t / 0.1) * std::fmin(1.0, (seconds - t) / 0.2));
  }
  return s;
}

// A voice: a run of short syllables around the speaker's pitch, with a falling end.
Samples Speech(double pitch, int syllables, uint32_t seed) {
  Samples s;
  uint32_t r = seed;
  for (int i = 0; i < syllables; ++i) {
    r = r * 1103515245u + 12345u;
    const double hz = pitch * (1.0 + ((r >> 16) % 7) * 0.04 - (i == syllables - 1 ? 0.15 : 0.0));
    const size_t from = s.size(), n = size_t(0.11 * kRate);
    s.resize(from + n + size_t(0.02 * kRate), 0.0f);
    for (size_t k = 0; k < n; ++k) {
      const double t = double(k) / kRate;
      const double env = std::sin(kPi * t / 0.11);
      const double w = std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 2.7 * t);
      s[from + k] = float(0.3 * env * w);
    }
  }
  return s;
}

}  // namespace

Sounds MakeSounds() {
  Sounds out;
  // The two menu sounds (registered as "click" and "focus") and the scenario's effects;
  // the scenario names an effect "door.wav" and it is looked up as "SE\door".
  out.effects.push_back({"SE\\A1_19288", MakeToneWav(1320.0, 70)});
  out.effects.push_back({"SE\\A1_19290", MakeToneWav(880.0, 40)});
  out.effects.push_back({"SE\\door", Wav(Chime({3, 7, 10, 15}, 0.12))});
  out.effects.push_back({"SE\\water", Wav(Water(2.5))});

  // The voice pack starts with a short silence that no line uses: a voice at offset 0 could
  // not be replayed.
  out.voicePack = Wav(Samples(size_t(kRate / 20), 0.0f));
  struct Line {
    const char* key;
    uint8_t character;
    double pitch;
    int syllables;
  };
  const Line lines[] = {
      {"midori01", 1, 330.0, 9}, {"midori02", 1, 330.0, 7}, {"midori03", 1, 330.0, 11},
      {"midori04", 1, 330.0, 8}, {"midori05", 1, 330.0, 6}, {"midori06", 1, 330.0, 9},
      {"sora01", 2, 196.0, 8},   {"sora02", 2, 196.0, 10},  {"sora03", 2, 196.0, 7},
      {"sora04", 2, 196.0, 9},   {"sora05", 2, 196.0, 6},
  };
  uint32_t seed = 7;
  for (const Line& l : lines) {
    std::vector<uint8_t> wav = Wav(Speech(l.pitch, l.syllables, seed += 97));
    out.voices[l.key] = {uint32_t(out.voicePack.size()), uint32_t(wav.size()), l.character};
    out.voicePack.insert(out.voicePack.end(), wav.begin(), wav.end());
  }

  // Music: the title theme, the morning in the greenhouse and the evening on the hill.
  std::vector<MusicTrackSource> tracks;
  tracks.push_back({kTrackTitle, Wav(Tune({0, 4, 7, 12, 11, 7, 4, 99, 2, 5, 9, 14, 12, 9, 5, 99}, {0, 5, 7, 0}, 0.32)), 0});
  tracks.push_back({kTrackMorning, Wav(Tune({7, 9, 11, 14, 11, 9, 7, 4, 5, 7, 9, 12, 9, 7, 5, 2}, {-5, 0, 2, -5}, 0.26)), 0});
  tracks.push_back({kTrackEvening, Wav(Tune({4, 99, 2, 0, -1, 99, 0, 2, 4, 7, 5, 4, 2, 99, -1, 99}, {-3, -8, -7, -5}, 0.42)), 0});
  out.music = WriteMusicFile(tracks);
  return out;
}

}  // namespace sample
