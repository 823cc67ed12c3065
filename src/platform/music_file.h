// The music file ("Zarel.WSM") and the sound data the sound library plays (docs/formats.md).
// Pure byte handling, no audio: the SDL library and the writers in tests use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Header: magic "WSM0", u32 version, u32 track count, u32 reserved; then the track table.
constexpr uint8_t kMusicMagic[4] = {'W', 'S', 'M', '0'};
constexpr uint32_t kMusicVersion = 1;
constexpr size_t kMusicHeaderSize = 16;
constexpr size_t kMusicEntrySize = 16;  // u32 track number, u32 offset, u32 size, u32 loop start (frames)
constexpr uint32_t kMusicMaxTracks = 4096;
static_assert(kMusicHeaderSize == 4 + 3 * 4 && kMusicEntrySize == 4 * 4);

struct MusicTrack {
  uint32_t number = 0;
  uint32_t offset = 0;     // from the start of the file
  uint32_t size = 0;
  uint32_t loopStart = 0;  // sample frame the loop returns to; 0 = the whole track
};

// Reads the header and table from `bytes` (the start of a music file of `fileSize` bytes).
// False when the magic, version or count is wrong or the table does not lie inside both.
// Entries with number 0, size 0 or a range past the file end are left out; of entries with
// the same number the first counts.
bool ParseMusicTable(const uint8_t* bytes, size_t size, uint64_t fileSize, std::vector<MusicTrack>& tracks);

// Bytes needed to hold the header and a table of `count` tracks.
inline size_t MusicTableBytes(uint32_t count) { return kMusicHeaderSize + size_t(count) * kMusicEntrySize; }

enum class SoundKind { None, Wav, Ogg };
// RIFF "WAVE" or Ogg ("OggS") by the first bytes; anything else is None.
SoundKind DetectSound(const uint8_t* bytes, size_t size);

// Sample frames in the "data" chunk of a PCM WAV (data size / block align); 0 when the chunks
// cannot be walked.
uint32_t WavFrameCount(const uint8_t* bytes, size_t size);

// The WAV with a "smpl" chunk appended that loops forever from `loopStart` to the last frame
// (the mixer honours it when the WAV is played as music). Returns the bytes unchanged when
// `loopStart` is 0, lies at or past the end, or the WAV cannot be walked.
std::vector<uint8_t> WavWithLoop(std::vector<uint8_t> wav, uint32_t loopStart);

}  // namespace platform
