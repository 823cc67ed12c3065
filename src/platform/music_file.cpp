#include "platform/music_file.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace platform {

bool ParseMusicTable(const uint8_t* bytes, size_t size, uint64_t fileSize, std::vector<MusicTrack>& tracks) {
  tracks.clear();
  ByteReader r(bytes, size);
  uint8_t magic[4];
  uint32_t version = 0, count = 0;
  if (!r.bytes(0, magic, 4) || std::memcmp(magic, kMusicMagic, 4) != 0) return false;
  if (!r.u32(4, version) || version != kMusicVersion) return false;
  if (!r.u32(8, count) || count > kMusicMaxTracks) return false;
  const size_t tableEnd = MusicTableBytes(count);
  if (!r.has(0, tableEnd) || tableEnd > fileSize) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kMusicHeaderSize + size_t(i) * kMusicEntrySize;
    MusicTrack t;
    r.u32(at, t.number);
    r.u32(at + 4, t.offset);
    r.u32(at + 8, t.size);
    r.u32(at + 12, t.loopStart);
    if (t.number == 0 || t.size == 0) continue;
    if (uint64_t(t.offset) + t.size > fileSize) continue;
    if (std::any_of(tracks.begin(), tracks.end(), [&](const MusicTrack& o) { return o.number == t.number; }))
      continue;
    tracks.push_back(t);
  }
  return true;
}

SoundKind DetectSound(const uint8_t* bytes, size_t size) {
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
    return SoundKind::Wav;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return SoundKind::Ogg;
  return SoundKind::None;
}

namespace {

// Finds the block align of "fmt " and the bytes of "data" present in the buffer.
bool WalkWav(const uint8_t* bytes, size_t size, uint16_t& blockAlign, uint64_t& dataBytes) {
  if (DetectSound(bytes, size) != SoundKind::Wav) return false;
  ByteReader r(bytes, size);
  blockAlign = 0;
  bool haveData = false;
  size_t at = 12;
  while (r.has(at, 8)) {
    uint32_t chunkSize = 0;
    r.u32(at + 4, chunkSize);
    const size_t payload = at + 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
      if (!r.u16(payload + 12, blockAlign) || chunkSize < 16) return false;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      dataBytes = std::min<uint64_t>(chunkSize, size - payload);
      haveData = true;
    }
    const uint64_t next = uint64_t(payload) + chunkSize + (chunkSize & 1);
    if (next > size) break;
    at = size_t(next);
  }
  return haveData && blockAlign != 0;
}

}  // namespace

uint32_t WavFrameCount(const uint8_t* bytes, size_t size) {
  uint16_t blockAlign = 0;
  uint64_t dataBytes = 0;
  if (!WalkWav(bytes, size, blockAlign, dataBytes)) return 0;
  return uint32_t(std::min<uint64_t>(dataBytes / blockAlign, UINT32_MAX));
}

std::vector<uint8_t> WavWithLoop(std::vector<uint8_t> wav, uint32_t loopStart) {
  if (loopStart == 0) return wav;
  const uint32_t frames = WavFrameCount(wav.data(), wav.size());
  if (loopStart >= frames) return wav;
  // Cut anything after the RIFF chunk so that the new chunk follows the last real one.
  const uint64_t riffEnd = uint64_t(GetU32(wav.data() + 4)) + 8;
  if (riffEnd < wav.size()) wav.resize(size_t(riffEnd));
  if (wav.size() & 1) wav.push_back(0);
  ByteWriter w;
  w.str("smpl");
  w.u32(36 + 24);
  w.zeros(7 * 4);      // manufacturer, product, sample period, unity note, pitch fraction, SMPTE format and offset
  w.u32(1);            // one loop
  w.u32(0);            // no sampler data
  w.u32(0);            // loop identifier
  w.u32(0);            // forward loop
  w.u32(loopStart);    // first frame of the loop
  w.u32(frames - 1);   // last frame of the loop, inclusive
  w.u32(0);            // fraction
  w.u32(0);            // play count 0: forever
  static_assert(36 + 24 == 60);
  wav.insert(wav.end(), w.buffer().begin(), w.buffer().end());
  if (wav.size() - 8 > UINT32_MAX) return wav;
  PutU32(wav.data() + 4, uint32_t(wav.size() - 8));
  return wav;
}

}  // namespace platform
