// The layout of the settings and unlock file "Saves\ZarelX.SAV" (magic "ZRL0"): one 9728-byte
// image, little-endian, read at start-up and written whole (system_file.cpp). Bytes 0-99 are the
// settings; everything from 100 on belongs to the player's persistent tables. Every field is read
// and written at these offsets through platform/bytes.h; bytes without a name here are carried
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sysfile {

inline constexpr size_t kSize = 9728;
inline constexpr char kMagic[4] = {'Z', 'R', 'L', '0'};
inline constexpr size_t kMagicOffset = 0;

// The settings block: one byte each unless a size is given.
inline constexpr size_t kMessageSpeedOffset = 8;  // frames per character, 0-3 (0 a whole line at once)
inline constexpr size_t kTextOutlineOffset = 9;
inline constexpr size_t kFullScreenOffset = 10;  // 1 full screen
inline constexpr size_t kSkipReadOnlyOffset = 11;
inline constexpr size_t kScreenEffectOffset = 12;
inline constexpr size_t kResetByteOffset = 13;  // 2 after a reset; not read
inline constexpr size_t kFontFaceOffset = 14;   // NUL-ended; empty selects the Gothic face
inline constexpr size_t kFontFaceSize = 64;
inline constexpr size_t kEdgeColourOffset = 78;
inline constexpr size_t kSoundOffOffset = 79;     // the kMusicOff, kVoicesOff, kEffectsOff bits
inline constexpr size_t kBgmVolumeOffset = 80;    // u16
inline constexpr size_t kSeVolumeOffset = 82;     // u16
inline constexpr size_t kVoiceVolumeOffset = 84;  // u16
inline constexpr size_t kAutoWaitOffset = 86;     // u16, the auto mode's page wait
inline constexpr size_t kSpareOptionOffset = 88;  // u16
inline constexpr size_t kNoAntiAliasOffset = 92;  // set when the glyph test fails; never cleared
inline constexpr size_t kCursorKindOffset = 93;   // 0 custom cursor 1, 1 the standard arrow
inline constexpr size_t kResetClearedOffset = 94;  // 0 after a reset; not read
inline constexpr size_t kStartClearedOffset = 95;  // 0 after every start; not read
inline constexpr size_t kResetWordOffset = 96;     // u16, 200 after a reset; not read
inline constexpr size_t kMarkerWordOffset = 144;   // u32, a fixed value after a reset; not read
inline constexpr size_t kSettingsSize = 100;
static_assert(kFontFaceOffset + kFontFaceSize == kEdgeColourOffset);
static_assert(kSoundOffOffset + 1 == kBgmVolumeOffset && kBgmVolumeOffset + 2 == kSeVolumeOffset &&
              kSeVolumeOffset + 2 == kVoiceVolumeOffset && kVoiceVolumeOffset + 2 == kAutoWaitOffset &&
              kAutoWaitOffset + 2 == kSpareOptionOffset);
static_assert(kResetWordOffset + 2 < kSettingsSize);

// Bits of the SoundOff byte.
inline constexpr uint8_t kMusicOff = 1;
inline constexpr uint8_t kVoicesOff = 2;
inline constexpr uint8_t kEffectsOff = 4;

// The player's tables.
inline constexpr size_t kVoiceMuteOffset = kSettingsSize;  // 256 per-character voice switches
inline constexpr size_t kVoiceMuteSize = 32;
inline constexpr size_t kCgSeenOffset = 512;  // the first half of the player's picture table
inline constexpr size_t kCgSeenStored = 512;
inline constexpr size_t kScenarioSeenOffset = kCgSeenOffset + kCgSeenStored;
inline constexpr size_t kScenarioSeenSize = 512;
inline constexpr size_t kReadMarksOffset = kScenarioSeenOffset + kScenarioSeenSize;  // a bit per text id
inline constexpr size_t kReadMarksSize = 8192;
static_assert(kVoiceMuteOffset + kVoiceMuteSize <= kMarkerWordOffset && kMarkerWordOffset + 4 <= kCgSeenOffset);
static_assert(kScenarioSeenOffset == 1024 && kReadMarksOffset == 1536);
static_assert(kReadMarksOffset + kReadMarksSize == kSize);

}  // namespace sysfile
