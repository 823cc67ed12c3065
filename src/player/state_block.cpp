/*
 * Converts the saved state between its struct and a flat byte block. WriteStateBlock and
 * ReadStateBlock handle the leading counters and the two gaps themselves and pass each array
 * element to a Put or Get helper, which works from the start of its own record. Each pair of
 * helpers must name the same fields at the same offsets, or a block read back no longer matches
 * what was written. Nothing is allocated, checked or reported here; the caller supplies a buffer
 * of the full size.
 */
#include "player/state_block.h"

#include <cstring>

#include "platform/bytes.h"

using namespace platform;
using namespace state_layout;

namespace {

// The name has no offset constant because it opens the record; its 80 bytes end exactly where
// State begins.
void PutLayer(const tagLAYERINFO& r, uint8_t* p) {
  std::memcpy(p, r.Name, sizeof r.Name);
  PutS16(p + kLayerState, r.State);
  PutS16(p + kLayerX, r.X);
  PutS16(p + kLayerY, r.Y);
}

// The name comes back as all 80 stored bytes, and no NUL is added to it.
void GetLayer(tagLAYERINFO& r, const uint8_t* p) {
  std::memcpy(r.Name, p, sizeof r.Name);
  r.State = GetS16(p + kLayerState);
  r.X = GetS16(p + kLayerX);
  r.Y = GetS16(p + kLayerY);
}

void PutPage(const tagWINPAGE& r, uint8_t* p) {
  PutS16(p + kPageLayout, r.LayoutIndex);
  PutS16(p + kPageSlot, r.Slot);
  std::memcpy(p + kPageFace, r.FaceName, sizeof r.FaceName);
  PutU32(p + kPageFlags, r.Flags);
  PutS32(p + kPageRecords, r.RecordCount);
  // A single byte at 76, so the speaker name starts at the odd offset 77 and the buffer at 141;
  // the byte copies need no alignment.
  PutU8(p + kPageNoWait, r.NoWait);
  std::memcpy(p + kPageSpeaker, r.SpeakerName, sizeof r.SpeakerName);
  // The whole buffer is stored, including whatever lies past WritePos, which keeps the record size
  // constant.
  std::memcpy(p + kPageBuffer, r.Buffer, sizeof r.Buffer);
  PutU32(p + kPageWritePos, r.WritePos);
}

void GetPage(tagWINPAGE& r, const uint8_t* p) {
  r.LayoutIndex = GetS16(p + kPageLayout);
  r.Slot = GetS16(p + kPageSlot);
  std::memcpy(r.FaceName, p + kPageFace, sizeof r.FaceName);
  r.Flags = GetU32(p + kPageFlags);
  r.RecordCount = GetS32(p + kPageRecords);
  r.NoWait = GetU8(p + kPageNoWait);
  std::memcpy(r.SpeakerName, p + kPageSpeaker, sizeof r.SpeakerName);
  std::memcpy(r.Buffer, p + kPageBuffer, sizeof r.Buffer);
  r.WritePos = GetU32(p + kPageWritePos);
}

void PutPart(const tagOVERLAYPART& r, uint8_t* p) {
  std::memcpy(p + kPartSet, r.SetName, sizeof r.SetName);
  std::memcpy(p + kPartItem, r.ItemName, sizeof r.ItemName);
  // The reserved values are carried through in both directions, so bytes 128 to 131 survive a read
  // and a write.
  PutS16(p + kPartReserved1, r.Reserved1);
  PutS16(p + kPartReserved2, r.Reserved2);
  PutS16(p + kPartType, r.Type);
}

void GetPart(tagOVERLAYPART& r, const uint8_t* p) {
  std::memcpy(r.SetName, p + kPartSet, sizeof r.SetName);
  std::memcpy(r.ItemName, p + kPartItem, sizeof r.ItemName);
  r.Reserved1 = GetS16(p + kPartReserved1);
  r.Reserved2 = GetS16(p + kPartReserved2);
  r.Type = GetS16(p + kPartType);
}

void PutButton(const tagBUTTONSAVE& r, uint8_t* p) {
  std::memcpy(p + kButtonName, r.Name, sizeof r.Name);
  std::memcpy(p + kButtonLabel, r.Label, sizeof r.Label);
  std::memcpy(p + kButtonTarget, r.Target, sizeof r.Target);
  // Seven 16-bit values fill bytes 240 to 253, straight after the three texts of 48, 64 and 128
  // bytes.
  PutS16(p + kButtonX, r.X);
  PutS16(p + kButtonY, r.Y);
  PutS16(p + kButtonLeft, r.Left);
  PutS16(p + kButtonTop, r.Top);
  PutS16(p + kButtonRight, r.Right);
  PutS16(p + kButtonBottom, r.Bottom);
  PutS16(p + kButtonKind, r.Kind);
}

void GetButton(tagBUTTONSAVE& r, const uint8_t* p) {
  std::memcpy(r.Name, p + kButtonName, sizeof r.Name);
  std::memcpy(r.Label, p + kButtonLabel, sizeof r.Label);
  std::memcpy(r.Target, p + kButtonTarget, sizeof r.Target);
  r.X = GetS16(p + kButtonX);
  r.Y = GetS16(p + kButtonY);
  r.Left = GetS16(p + kButtonLeft);
  r.Top = GetS16(p + kButtonTop);
  r.Right = GetS16(p + kButtonRight);
  r.Bottom = GetS16(p + kButtonBottom);
  r.Kind = GetS16(p + kButtonKind);
}

}  // namespace

// Between them the writes cover every byte of the block, so `out` need not be cleared first.
void WriteStateBlock(const SavedStateBlock& b, uint8_t* out) {
  using B = SavedStateBlock;
  PutS32(out + B::kCurrentWindowOffset, b.CurrentWindow);
  PutS32(out + B::kSavedPlayModeOffset, b.SavedPlayMode);
  PutS32(out + B::kUsedLayerCountOffset, b.UsedLayerCount);
  PutS32(out + B::kWindowCountOffset, b.WindowCount);
  PutS32(out + B::kPartCountOffset, b.PartCount);
  PutS32(out + B::kAnimationCountOffset, b.AnimationCount);
  PutS32(out + B::kButtonCountOffset, b.ButtonCount);
  PutS32(out + B::kCallEntriesOffset, b.CallEntriesPlusOne);
  PutS32(out + B::kMenuValueOffset, b.MenuValue);
  // All nine records are written whatever the counters say, so later offsets never move. Record 8
  // starts at 36 + 8 * 86 = 724 and ends at 810, where the first gap begins.
  for (size_t i = 0; i < B::kLayerRecords; ++i) PutLayer(b.Layers[i], out + B::kLayersOffset + i * tagLAYERINFO::kSize);
  std::memcpy(out + B::kGap1Offset, b.Gap1, 2);
  // Page 1, for example, starts at 812 + 2196 = 3008.
  for (size_t i = 0; i < B::kWindowSlots; ++i) PutPage(b.Pages[i], out + B::kPagesOffset + i * tagWINPAGE::kSize);
  for (size_t i = 0; i < B::kPartRecords; ++i) PutPart(b.Parts[i], out + B::kPartsOffset + i * tagOVERLAYPART::kSize);
  std::memcpy(out + B::kGap2Offset, b.Gap2, 2);
  // The last button, 63, starts at 21196 + 63 * 254 = 37198 and ends at 37452, the block size.
  for (size_t i = 0; i < B::kButtonRecords; ++i)
    PutButton(b.Buttons[i], out + B::kButtonsOffset + i * tagBUTTONSAVE::kSize);
}

// Overwrites every field of `b`, so nothing of its earlier contents remains.
void ReadStateBlock(SavedStateBlock& b, const uint8_t* in) {
  using B = SavedStateBlock;
  b.CurrentWindow = GetS32(in + B::kCurrentWindowOffset);
  b.SavedPlayMode = GetS32(in + B::kSavedPlayModeOffset);
  b.UsedLayerCount = GetS32(in + B::kUsedLayerCountOffset);
  b.WindowCount = GetS32(in + B::kWindowCountOffset);
  b.PartCount = GetS32(in + B::kPartCountOffset);
  b.AnimationCount = GetS32(in + B::kAnimationCountOffset);
  b.ButtonCount = GetS32(in + B::kButtonCountOffset);
  b.CallEntriesPlusOne = GetS32(in + B::kCallEntriesOffset);
  b.MenuValue = GetS32(in + B::kMenuValueOffset);
  for (size_t i = 0; i < B::kLayerRecords; ++i) GetLayer(b.Layers[i], in + B::kLayersOffset + i * tagLAYERINFO::kSize);
  std::memcpy(b.Gap1, in + B::kGap1Offset, 2);
  for (size_t i = 0; i < B::kWindowSlots; ++i) GetPage(b.Pages[i], in + B::kPagesOffset + i * tagWINPAGE::kSize);
  // Slots beyond PartCount are filled too; the count just read does not limit the loop.
  for (size_t i = 0; i < B::kPartRecords; ++i) GetPart(b.Parts[i], in + B::kPartsOffset + i * tagOVERLAYPART::kSize);
  std::memcpy(b.Gap2, in + B::kGap2Offset, 2);
  for (size_t i = 0; i < B::kButtonRecords; ++i)
    GetButton(b.Buttons[i], in + B::kButtonsOffset + i * tagBUTTONSAVE::kSize);
}
