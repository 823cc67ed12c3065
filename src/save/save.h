// Save files: the layout of one saved game ("Saves\Zarel<n>.Sav", magic "ZRL1") and the
// check that a file read back is whole before the player takes anything from it. The player
// writes the file with TScnPlay::SaveGame and restores it with TScnPlay::LoadGame
// (save_write.cpp, save_load.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "player/state_block.h"

namespace save {

// File name of a slot: "Saves\Zarel" + number + ".Sav" (1-48; 20 the quick save, 21-24 the
// automatic saves).
std::string SaveFileName(int32_t number);

inline constexpr char kMagic[4] = {'Z', 'R', 'L', '1'};

// セーブできませんでした。ディスクの空きと書き込みの許可を確かめてください。
inline constexpr char kSaveFailed[] =
    "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42\x83\x66"
    "\x83\x42\x83\x58\x83\x4e\x82\xcc\x8b\xf3\x82\xab\x82\xc6\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xcc\x8b\x96"
    "\x89\xc2\x82\xf0\x8a\x6d\x82\xa9\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";

// The header.
inline constexpr size_t kHeaderSize = 392;
inline constexpr size_t kMagicOffset = 0;
inline constexpr size_t kArchiveDateOffset = 4;
inline constexpr size_t kTitleOffset = 8;
inline constexpr size_t kTitleSize = 64;
inline constexpr size_t kPreviewOffset = 72;
inline constexpr size_t kPreviewSize = 256;
inline constexpr size_t kPaletteOffset = 328;
inline constexpr size_t kPaletteSize = 64;
static_assert(kTitleOffset + kTitleSize == kPreviewOffset);
static_assert(kPreviewOffset + kPreviewSize == kPaletteOffset);
static_assert(kPaletteOffset + kPaletteSize == kHeaderSize);

// The thumbnail: 160 x 120, 24-bit B,G,R, bottom row first.
inline constexpr int32_t kThumbWidth = 160;
inline constexpr int32_t kThumbHeight = 120;
inline constexpr size_t kThumbRowBytes = kThumbWidth * 3;
inline constexpr size_t kThumbOffset = kHeaderSize;
inline constexpr size_t kThumbSize = kThumbRowBytes * kThumbHeight;
static_assert(kThumbSize == 57600);

// Registers, flags, backlog, the state block.
inline constexpr size_t kRegisterCount = 1024;
inline constexpr size_t kFlagCount = 1024;
inline constexpr size_t kRegistersOffset = kThumbOffset + kThumbSize;
inline constexpr size_t kFlagsOffset = kRegistersOffset + kRegisterCount * 2;
inline constexpr size_t kBacklogWriteOffset = kFlagsOffset + kFlagCount;
inline constexpr size_t kBacklogCountOffset = kBacklogWriteOffset + 4;
inline constexpr size_t kBacklogRingOffset = kBacklogCountOffset + 4;
inline constexpr size_t kBacklogEntries = 256;
inline constexpr size_t kBacklogRingSize = kBacklogEntries * 64;
inline constexpr size_t kStateOffset = kBacklogRingOffset + kBacklogRingSize;
inline constexpr size_t kPositionOffset = kStateOffset + SavedStateBlock::kSize;
static_assert(kRegistersOffset == 57992);
static_assert(kFlagsOffset == 60040);
static_assert(kBacklogWriteOffset == 61064);
static_assert(kBacklogRingOffset == 61072);
static_assert(kStateOffset == 77456);
static_assert(kPositionOffset == 114908);

// The position record and each call-stack record: a file name and an offset in that file.
inline constexpr size_t kFileNameSize = 128;
inline constexpr size_t kPlaceRecordSize = kFileNameSize + 4;
inline constexpr size_t kCallStackOffset = kPositionOffset + kPlaceRecordSize;
static_assert(kCallStackOffset == 115040);

// The script-menu record, after the call-stack records.
inline constexpr size_t kMenuNameSize = 64;
inline constexpr size_t kMenuActiveOffset = 64;
inline constexpr size_t kMenuXOffset = 68;
inline constexpr size_t kMenuYOffset = 72;
inline constexpr size_t kMenuRecordSize = 76;

// Size of a file with `depth` call-stack records.
constexpr size_t FileSizeFor(size_t depth) { return kCallStackOffset + kPlaceRecordSize * depth + kMenuRecordSize; }
static_assert(FileSizeFor(0) == 115116);
static_assert(FileSizeFor(2) == 115380);

// Deepest call stack a file may hold; the player never calls deeper.
inline constexpr size_t kMaxDepth = 256;

// A NUL-ended text in a fixed field; false when the field holds no NUL.
bool FieldText(const uint8_t* field, size_t size, std::string& text);

// Whether `image` (a whole file) is a save file this player can take: the size its call depth
// gives, the magic, a NUL in every name field, counts and indexes of the state block inside
// their arrays, page buffers whose records lie inside them, a known play mode, the backlog count
// at most 256, and offsets that are not negative. What is looked up later (the scenario file,
// pictures, layouts) is checked where it is used.
bool CheckSaveImage(const uint8_t* image, size_t size);

}  // namespace save
