// Save file names and the check of a file read back.
#include "save/save.h"

#include <cstring>

#include "platform/bytes.h"
#include "player/scnplay.h"

using platform::GetU32;
using platform::GetS32;

namespace save {

std::string SaveFileName(int32_t number) { return "Saves\\Zarel" + std::to_string(number) + ".Sav"; }

// Takes the bytes before the first NUL; without one, `text` keeps its old value. LoadGame ignores
// the result because CheckSaveImage has already found a NUL in those fields.
bool FieldText(const uint8_t* field, size_t size, std::string& text) {
  const void* end = std::memchr(field, 0, size);
  if (!end) return false;
  text.assign(reinterpret_cast<const char*>(field), size_t(static_cast<const uint8_t*>(end) - field));
  return true;
}

namespace {

bool KnownPlayMode(int32_t mode) {
  switch (mode) {
    case PlayWaitClick: case PlayRun: case PlayTyping: case PlayTransition: case PlayMoveLayer:
    case PlayTimedWait: case PlayWaitAnimation: case PlayChoice: case PlayClickWait: case PlayPageWait:
    case PlayTimerWait: case PlayReveal: case PlayMovie: case PlayFrameAnimation: case PlayEffect:
    case PlayCornerWait: case PlayEnded:
      return true;
    default:
      return false;
  }
}

bool NameOk(const uint8_t* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// The records of a page lie whole inside its written part.
bool PageOk(const tagWINPAGE& page) {
  if (page.RecordCount < 0 || page.WritePos > tagWINPAGE::kBufferSize) return false;
  size_t off = 0;
  for (int32_t k = 0; k < page.RecordCount; ++k) {
    // Tested before the length byte is read, since an earlier record may have ended exactly at
    // WritePos.
    if (off >= page.WritePos) return false;
    const size_t length = page.Buffer[off];
    // The length counts itself and the code byte, so 2 is a record with no text;
    // RestoreWindowPages subtracts 2 from it.
    if (length < 2 || length > page.WritePos - off) return false;
    off += length;
  }
  return true;
}

}  // namespace

bool CheckSaveImage(const uint8_t* image, size_t size) {
  // Enough bytes for every fixed offset read below, before the call depth is known.
  if (!image || size < FileSizeFor(0)) return false;
  if (std::memcmp(image + kMagicOffset, kMagic, 4) != 0) return false;
  if (!NameOk(image + kTitleOffset, kTitleSize)) return false;

  const uint32_t backlogCount = GetU32(image + kBacklogCountOffset);
  if (backlogCount > kBacklogEntries) return false;

  SavedStateBlock block;
  ReadStateBlock(block, image + kStateOffset);
  // Stored as depth plus one: 1 is an empty stack, and 3 means depth 2, so the file must be 115380
  // bytes.
  if (block.CallEntriesPlusOne < 1 || size_t(block.CallEntriesPlusOne - 1) > kMaxDepth) return false;
  const size_t depth = size_t(block.CallEntriesPlusOne - 1);
  if (size != FileSizeFor(depth)) return false;
  if (!KnownPlayMode(block.SavedPlayMode)) return false;
  if (block.WindowCount < 0 || size_t(block.WindowCount) > SavedStateBlock::kWindowSlots) return false;
  // With no windows the index is not checked, so its users test WindowCount first.
  if (block.WindowCount > 0 && (block.CurrentWindow < 0 || block.CurrentWindow >= block.WindowCount)) return false;
  if (block.PartCount < 0 || size_t(block.PartCount) > SavedStateBlock::kPartRecords) return false;
  if (block.ButtonCount < 0 || size_t(block.ButtonCount) > SavedStateBlock::kButtonRecords) return false;
  for (int32_t i = 0; i < block.WindowCount; ++i)
    if (!PageOk(block.Pages[i])) return false;
  for (const tagLAYERINFO& layer : block.Layers)
    if (!NameOk(reinterpret_cast<const uint8_t*>(layer.Name), sizeof layer.Name)) return false;

  // Record 0 is the read position; the call-stack records follow it directly in the same format,
  // hence `<=`.
  for (size_t i = 0; i <= depth; ++i) {
    const uint8_t* place = image + kPositionOffset + i * kPlaceRecordSize;
    if (!NameOk(place, kFileNameSize) || GetS32(place + kFileNameSize) < 0) return false;
  }
  // At depth 2 this is 115040 + 264 = 115304, and the 76-byte menu record ends the file.
  const uint8_t* menu = image + kCallStackOffset + depth * kPlaceRecordSize;
  return NameOk(menu, kMenuNameSize);
}

}  // namespace save
