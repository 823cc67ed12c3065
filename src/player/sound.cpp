// Music, sound effects and voices: the 'M', 'W' and '#' records, voice replay and the
// voice switches, all through the sound library the host hands in (none: silent).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "player/scnplay.h"

namespace {

// Offsets inside a voice reference (the '#' record's arguments).
constexpr size_t kVoiceCharacter = 8;
constexpr size_t kVoiceKind = 10;  // 0xFF: a file of its own; else a pack voice
constexpr size_t kVoiceSize = 12;
constexpr size_t kVoiceOffset = 16;  // pack offset, or the own file's name
constexpr uint8_t kOwnFileVoice = 0xFF;
constexpr int kFullVolume = 100;

// "SE\"
const char kEffectFolder[] = "SE\\";

}  // namespace

// ---------------------------------------------------------------- records

void TScnPlay::DoMusicRecord(const ScenarioRecord& r) {
  uint8_t kind = 0;
  int16_t track = 0;
  if (!r.U8(2, kind) || !r.S16(3, track)) return;
  if (track == 0)
    StopMusic();  // whatever the kind
  else if (kind == '>')
    FadeOutMusic();
  else if (kind == '<')
    FadeInMusic(track, 2);
  else
    PlayMusic(track);
}

void TScnPlay::DoSoundRecord(const ScenarioRecord& r) {
  int16_t volume = 0;
  uint8_t loop = 0;
  if (!r.S16(2, volume) || !r.U8(4, loop)) return;
  if (volume == 0)
    StopSoundEffects();
  else
    PlaySoundEffect(r.Str(6), volume, int8_t(loop));
}

void TScnPlay::DoVoiceRecord(const ScenarioRecord& r) { PlayVoice(r); }

// ---------------------------------------------------------------- music

void TScnPlay::PlayMusic(int32_t track) {
  if (Sound) Sound->RV_PlayWSM(track);
  MusicTrack = track;
}

void TScnPlay::FadeInMusic(int32_t track, int32_t seconds) {
  if (Sound) Sound->RV_FadeInWSM(track, seconds);
  MusicTrack = track;
}

void TScnPlay::FadeOutMusic() {
  if (Sound) Sound->RV_FadeWSM(100, 0, -5);
  MusicTrack = 0;
}

void TScnPlay::StopMusic() {
  if (Sound) Sound->RV_StopWSM();
  MusicTrack = 0;
}

// ---------------------------------------------------------------- sound effects

void TScnPlay::PlaySoundEffect(const std::string& name, int32_t volume, int32_t loop) {
  if (!Sound || Sound->RV_GetWavEnabled() == 0) return;
  if (volume < 0) {  // fades out even while skipping
    Sound->RV_FadeOutWav(name, 100, 0, volume);
    return;
  }
  if (volume == 0 || Skipping) return;
  if (volume > kFullVolume) volume = kFullVolume;
  if (!DataArchive) return;

  // The archive entry is the name without its extension; the library keys the effect by
  // the name as written. '.' never occurs as the second byte of a two-byte character.
  const size_t dot = name.rfind('.');
  const std::string entry = kEffectFolder + (dot == std::string::npos ? name : name.substr(0, dot));
  if (!DataArchive->Find(entry)) return;  // the archive reader has shown its message
  DataArchive->Close();                   // the library reads the bytes itself, by path
  Sound->RV_PlayWav(DataArchive->Path, name, DataArchive->EntryOffset, DataArchive->EntrySize, volume, loop);
}

void TScnPlay::StopSoundEffects() {
  if (Sound) Sound->RV_StopWavAll();
}

// ---------------------------------------------------------------- voices

void TScnPlay::PlayVoice(const ScenarioRecord& r) {
  // The whole argument run becomes the current reference; the rest of the field is cleared
  // so that nothing of a longer earlier record stays behind it.
  const size_t n = r.Size() > 2 ? std::min(r.Size() - 2, sizeof VoiceRef) : 0;
  std::memset(VoiceRef, 0, sizeof VoiceRef);
  std::memcpy(VoiceRef, r.Data() + 2, n);
  if (n < kVoiceOffset + 4) return;  // too short to name a voice

  if (Skipping || !Sound || Sound->RV_GetVoiceEnabled() == 0) return;

  if (VoiceRef[kVoiceKind] == kOwnFileVoice) {
    // The file name starts at byte 16 and ends at its 0 or at the record's end.
    const std::string file = r.Str(2 + kVoiceOffset);
    // The name comes from the scenario: a file outside the install folder is not there.
    if (platform::ConfinedPath(file).empty()) return;
    const int handle = platform::OpenRead(file);
    if (handle < 0) return;  // a voice file that cannot be opened stays silent
    const int64_t size = platform::FileSize(handle);
    platform::CloseFile(handle);
    if (size < 0) return;
    Sound->RV_PlayVoice(file, 0, size > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(size), kFullVolume);
    return;
  }

  const uint32_t size = platform::GetU32(VoiceRef + kVoiceSize);
  const uint32_t offset = platform::GetU32(VoiceRef + kVoiceOffset);
  if (VoicePackPath.empty() || size == 0 || IsVoiceMuted(VoiceRef[kVoiceCharacter])) return;
  Sound->RV_PlayVoice(VoicePackPath, offset, size, kFullVolume);
}

void TScnPlay::ReplayVoice() {
  // Neither the voice switch nor the mute bits are asked. An own-file voice is not replayed:
  // bytes 12-19 of its reference hold its name, not a place in the pack, and the backlog
  // keeps only the first 20 bytes of a reference, so the full name is not always there.
  if (!Sound || VoicePackPath.empty() || VoiceRef[kVoiceKind] == kOwnFileVoice) return;
  const uint32_t offset = platform::GetU32(VoiceRef + kVoiceOffset);
  if (offset == 0) return;
  Sound->RV_PlayVoice(VoicePackPath, offset, platform::GetU32(VoiceRef + kVoiceSize), kFullVolume);
}

void TScnPlay::StopVoice() {
  if (Sound && Sound->RV_GetVoiceEnabled() != 0) Sound->RV_StopVoice();
}

bool TScnPlay::IsVoicePlaying() {
  if (!Sound || Sound->RV_GetVoiceEnabled() == 0) return false;
  return Sound->RV_IsVoicePlaying() != 0;
}

bool TScnPlay::IsVoiceMuted(uint8_t character) const {
  return (VoiceMuteBits[character / 8] >> (character % 8)) & 1;
}

void TScnPlay::SetVoicePack(const std::string& path) {
  VoicePackPath = platform::FileExists(path) ? path : std::string();
}

void TScnPlay::ClearVoiceReference() { std::memset(VoiceRef + kVoiceOffset, 0, 4); }

// ---------------------------------------------------------------- everything

void TScnPlay::StopAllSound() {
  StopMusic();
  StopSoundEffects();
  StopVoice();
}
