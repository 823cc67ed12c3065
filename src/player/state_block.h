// The player's saved state: message-window pages, picture layers, overlay parts, button
// records and a few counters. In memory it is a plain struct; in save files it is a block
// of exactly 37452 bytes, written and read field by field at fixed offsets.
#pragma once

#include <cstddef>
#include <cstdint>

// One picture layer (layers 0-7) or the "EFF" rule picture (record 8).
struct tagLAYERINFO {
  static constexpr size_t kSize = 86;
  static constexpr size_t kNameSize = 80;
  char Name[kNameSize] = {};  // entry name in the picture archive, NUL-ended
  int16_t State = 0;          // 0 empty, 1 loaded
  int16_t X = 0;              // added to the picture's own position
  int16_t Y = 0;
};

// What one message window holds, so that it can be drawn again.
struct tagWINPAGE {
  static constexpr size_t kSize = 2196;
  static constexpr size_t kFaceSize = 64;
  static constexpr size_t kSpeakerSize = 64;
  static constexpr size_t kBufferSize = 2051;
  static constexpr uint32_t kDrawn = 1;      // the window has been drawn for this page
  static constexpr uint32_t kPageEnded = 2;  // a page end was reached

  int16_t LayoutIndex = 0;  // index in the compositor's layout list; -1 without layouts
  int16_t Slot = 0;
  char FaceName[kFaceSize] = {};
  uint32_t Flags = 0;
  int32_t RecordCount = 0;  // records stored in Buffer
  uint8_t NoWait = 0;       // 1 after "/n": the next page end does not wait
  char SpeakerName[kSpeakerSize] = {};
  uint8_t Buffer[kBufferSize] = {};  // whole scenario records back to back
  uint32_t WritePos = 0;             // offset in Buffer where the next record goes
};

// One overlay part drawn over the screen.
struct tagOVERLAYPART {
  static constexpr size_t kSize = 134;
  static constexpr size_t kNameSize = 64;
  char SetName[kNameSize] = {};
  char ItemName[kNameSize] = {};
  int16_t Reserved1 = 0;  // always 0
  int16_t Reserved2 = 0;  // always 0
  int16_t Type = 0;       // 0 cell group, 1 picture of a set, 2 sprite animation
};

// What a save file keeps of one choice button.
struct tagBUTTONSAVE {
  static constexpr size_t kSize = 254;
  static constexpr size_t kNameSize = 48;
  static constexpr size_t kLabelSize = 64;
  static constexpr size_t kTargetSize = 128;
  char Name[kNameSize] = {};
  char Label[kLabelSize] = {};
  char Target[kTargetSize] = {};
  int16_t X = 0, Y = 0;
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int16_t Kind = 0;
};

struct SavedStateBlock {
  static constexpr size_t kLayerRecords = 9;  // layers 0-7, then the rule picture
  static constexpr size_t kWindowSlots = 8;
  static constexpr size_t kPartRecords = 21;
  static constexpr size_t kButtonRecords = 64;

  // Byte offsets of the fields in the stored block.
  static constexpr size_t kCurrentWindowOffset = 0;
  static constexpr size_t kSavedPlayModeOffset = 4;
  static constexpr size_t kUsedLayerCountOffset = 8;
  static constexpr size_t kWindowCountOffset = 12;
  static constexpr size_t kPartCountOffset = 16;
  static constexpr size_t kAnimationCountOffset = 20;
  static constexpr size_t kButtonCountOffset = 24;
  static constexpr size_t kCallEntriesOffset = 28;
  static constexpr size_t kMenuValueOffset = 32;
  static constexpr size_t kLayersOffset = 36;
  static constexpr size_t kGap1Offset = kLayersOffset + kLayerRecords * tagLAYERINFO::kSize;
  static constexpr size_t kPagesOffset = kGap1Offset + 2;
  static constexpr size_t kPartsOffset = kPagesOffset + kWindowSlots * tagWINPAGE::kSize;
  static constexpr size_t kGap2Offset = kPartsOffset + kPartRecords * tagOVERLAYPART::kSize;
  static constexpr size_t kButtonsOffset = kGap2Offset + 2;
  static constexpr size_t kSize = kButtonsOffset + kButtonRecords * tagBUTTONSAVE::kSize;

  int32_t CurrentWindow = 0;       // the window slot that receives text
  int32_t SavedPlayMode = 0;       // written when a game is saved
  int32_t UsedLayerCount = 0;      // always 0 in this program
  int32_t WindowCount = 0;         // window slots in use
  int32_t PartCount = 0;           // overlay parts in use
  int32_t AnimationCount = 0;      // always 0
  int32_t ButtonCount = 0;         // button records in use
  int32_t CallEntriesPlusOne = 0;  // call-stack entries + 1, written when a game is saved
  int32_t MenuValue = 0;           // written when a game is saved
  tagLAYERINFO Layers[kLayerRecords];
  uint8_t Gap1[2] = {};  // always 0; kept so that a block read back is written back unchanged
  tagWINPAGE Pages[kWindowSlots];
  tagOVERLAYPART Parts[kPartRecords];
  uint8_t Gap2[2] = {};
  tagBUTTONSAVE Buttons[kButtonRecords];
};

static_assert(SavedStateBlock::kGap1Offset == 810);
static_assert(SavedStateBlock::kPagesOffset == 812);
static_assert(SavedStateBlock::kPartsOffset == 18380);
static_assert(SavedStateBlock::kGap2Offset == 21194);
static_assert(SavedStateBlock::kButtonsOffset == 21196);
static_assert(SavedStateBlock::kSize == 37452);

// Field offsets inside the records.
namespace state_layout {
inline constexpr size_t kLayerState = 80, kLayerX = 82, kLayerY = 84;
static_assert(kLayerY + 2 == tagLAYERINFO::kSize);

inline constexpr size_t kPageLayout = 0, kPageSlot = 2, kPageFace = 4, kPageFlags = 68, kPageRecords = 72,
                        kPageNoWait = 76, kPageSpeaker = 77, kPageBuffer = 141, kPageWritePos = 2192;
static_assert(kPageFace + tagWINPAGE::kFaceSize == kPageFlags);
static_assert(kPageSpeaker + tagWINPAGE::kSpeakerSize == kPageBuffer);
static_assert(kPageBuffer + tagWINPAGE::kBufferSize == kPageWritePos);
static_assert(kPageWritePos + 4 == tagWINPAGE::kSize);

inline constexpr size_t kPartSet = 0, kPartItem = 64, kPartReserved1 = 128, kPartReserved2 = 130, kPartType = 132;
static_assert(kPartItem + tagOVERLAYPART::kNameSize == kPartReserved1);
static_assert(kPartType + 2 == tagOVERLAYPART::kSize);

inline constexpr size_t kButtonName = 0, kButtonLabel = 48, kButtonTarget = 112, kButtonX = 240, kButtonY = 242,
                        kButtonLeft = 244, kButtonTop = 246, kButtonRight = 248, kButtonBottom = 250,
                        kButtonKind = 252;
static_assert(kButtonLabel == kButtonName + tagBUTTONSAVE::kNameSize);
static_assert(kButtonTarget == kButtonLabel + tagBUTTONSAVE::kLabelSize);
static_assert(kButtonX == kButtonTarget + tagBUTTONSAVE::kTargetSize);
static_assert(kButtonKind + 2 == tagBUTTONSAVE::kSize);
}  // namespace state_layout

// Writes the block into exactly SavedStateBlock::kSize bytes at `out`.
void WriteStateBlock(const SavedStateBlock& block, uint8_t* out);
// Reads the block back from exactly SavedStateBlock::kSize bytes. Every byte is taken as stored;
// the counts and the page write positions are checked by the code that uses them.
void ReadStateBlock(SavedStateBlock& block, const uint8_t* in);
