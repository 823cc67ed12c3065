// Music files and WAV data: arbitrary bytes through the track table reader, and through the
// WAV walk that adds a track's loop point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/music_file.h"
#include "seeds.h"
#include "support/sound_writer.h"

namespace {

std::vector<std::vector<uint8_t>> Seeds() {
  const auto tone = MakeToneWav(440, 20, 8000, 2);
  return {tone, WriteMusicFile({}), WriteMusicFile({{1, tone, 40}, {2, tone, 0}, {7, {'O', 'g', 'g', 'S'}, 3}})};
}

volatile uint64_t sink;

}  // namespace

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t sum = 0;
  std::vector<platform::MusicTrack> tracks;
  if (platform::ParseMusicTable(data, size, size, tracks)) {
    for (const auto& t : tracks) {
      const uint8_t* track = data + t.offset;  // the reader vouches that the range lies inside
      sum += track[0] + track[t.size - 1];
      if (platform::DetectSound(track, t.size) == platform::SoundKind::Wav)
        sum += platform::WavWithLoop(std::vector<uint8_t>(track, track + t.size), t.loopStart).size();
    }
  }
  sum += platform::WavFrameCount(data, size);
  sum += platform::WavWithLoop(std::vector<uint8_t>(data, data + size), 1).size();
  sink = sum;
  return 0;
}
