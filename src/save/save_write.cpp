// Writing a saved game: the whole file is built in the player's save image, then written in
// one piece through a temporary file that replaces the old one only when it is complete.
#include <algorithm>
#include <cstring>

#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/sjis.h"
#include "player/choices.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "save/save.h"

using platform::PutS32;
using platform::PutS16;
using platform::PutU32;

namespace {

using platform::PutSjisField;

// The preview block: the first three choice labels, else the first records of the current page.
void PutPreview(uint8_t* block, const TScnPlay& player) {
  const SavedStateBlock& state = player.State;
  if (!player.ChoiceTexts.empty()) {
    size_t off = 1;
    uint8_t count = 0;
    for (const std::string& label : player.ChoiceTexts) {
      if (count == 3) break;
      // Length byte, code, text, 0; one zero byte must still follow the last record.
      if (label.size() + 3 > 255 || off + label.size() + 3 + 1 > save::kPreviewSize) break;
      block[off] = uint8_t(label.size() + 3);
      block[off + 1] = uint8_t(ScnCommand::Text);
      std::memcpy(block + off + 2, label.data(), label.size());
      off += label.size() + 3;
      ++count;
    }
    block[0] = count;
    return;
  }
  if (state.WindowCount != 0 && state.CurrentWindow >= 0 &&
      size_t(state.CurrentWindow) < SavedStateBlock::kWindowSlots) {
    const tagWINPAGE& page = state.Pages[state.CurrentWindow];
    block[0] = uint8_t(std::clamp(page.RecordCount, 0, 3));
    std::memcpy(block + 1, page.Buffer, 254);
  }
}

// The 160 x 120 thumbnail of "Msg": each pixel the mean of the source pixels it covers.
void PutThumbnail(uint8_t* out, const TDIBUnit* msg) {
  if (!msg || !msg->Pixels || msg->Width < save::kThumbWidth || msg->Height < save::kThumbHeight ||
      msg->BytesPerPixel < 3)
    return;
  const int32_t bpp = msg->BytesPerPixel;
  for (int32_t ty = 0; ty < save::kThumbHeight; ++ty) {
    const int32_t y0 = ty * msg->Height / save::kThumbHeight, y1 = (ty + 1) * msg->Height / save::kThumbHeight;
    // File rows run from the bottom row up.
    uint8_t* row = out + size_t(save::kThumbHeight - 1 - ty) * save::kThumbRowBytes;
    for (int32_t tx = 0; tx < save::kThumbWidth; ++tx) {
      const int32_t x0 = tx * msg->Width / save::kThumbWidth, x1 = (tx + 1) * msg->Width / save::kThumbWidth;
      uint32_t sum[3] = {};
      for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* src = msg->ScanLine(y) + size_t(x0) * size_t(bpp);
        for (int32_t x = x0; x < x1; ++x, src += bpp)
          for (int c = 0; c < 3; ++c) sum[c] += src[c];
      }
      const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c) row[tx * 3 + c] = uint8_t((sum[c] + n / 2) / n);
    }
  }
}

void PutPlace(uint8_t* record, const std::string& name, size_t offset) {
  PutSjisField(record, save::kFileNameSize, name);
  PutS32(record + save::kFileNameSize, int32_t(offset));
}

}  // namespace

void TScnPlay::BuildSaveImage() {
  const bool wasSuspended = Suspended;
  SetSuspended(true);

  const size_t depth = CallStack.size();
  SaveImage.assign(save::FileSizeFor(depth), 0);
  uint8_t* image = SaveImage.data();

  std::memcpy(image + save::kMagicOffset, save::kMagic, 4);
  PutS32(image + save::kArchiveDateOffset, ScenarioArchive ? ScenarioArchive->ArchiveDate : 0);
  if (Box) std::memcpy(image + save::kPaletteOffset, Box->TextPalette, save::kPaletteSize);
  PutSjisField(image + save::kTitleOffset, save::kTitleSize, SaveTitle);
  PutPreview(image + save::kPreviewOffset, *this);

  PutThumbnail(image + save::kThumbOffset, Msg);

  Registers[kRegisterCount - 1] = int16_t(MusicTrack);
  for (size_t i = 0; i < kRegisterCount; ++i) PutS16(image + save::kRegistersOffset + 2 * i, Registers[i]);
  std::memcpy(image + save::kFlagsOffset, Flags, kFlagCount);

  PutU32(image + save::kBacklogWriteOffset, uint32_t(BacklogWrite));
  PutU32(image + save::kBacklogCountOffset, uint32_t(BacklogCount));
  if (Backlog) std::memcpy(image + save::kBacklogRingOffset, Backlog.get(), save::kBacklogRingSize);

  State.CallEntriesPlusOne = int32_t(depth + 1);
  // The buttons that hold records; a 'B' button or one beyond the last record has none.
  State.ButtonCount = int32_t(std::min<size_t>(
      std::count_if(ButtonList.begin(), ButtonList.end(), [](const auto& b) { return b->Recorded; }),
      SavedStateBlock::kButtonRecords));
  State.SavedPlayMode = Mode;
  State.MenuValue = MenuValue;
  WriteStateBlock(State, image + save::kStateOffset);

  PutPlace(image + save::kPositionOffset, ScenarioName, ReadPos);
  for (size_t i = 0; i < depth; ++i)
    PutPlace(image + save::kCallStackOffset + i * save::kPlaceRecordSize, CallStack[i].FileName,
             size_t(std::max(CallStack[i].Offset, 0)));

  uint8_t* menu = image + save::kCallStackOffset + depth * save::kPlaceRecordSize;
  if (ScriptMenu && !ScriptMenuName.empty()) {
    PutSjisField(menu, save::kMenuNameSize, ScriptMenuName);
    menu[save::kMenuActiveOffset] = ScriptMenu->Active ? 1 : 0;
    PutS32(menu + save::kMenuXOffset, ScriptMenu->LastX);
    PutS32(menu + save::kMenuYOffset, ScriptMenu->LastY);
  }

  SetSuspended(wasSuspended);
}

bool TScnPlay::SaveGame(const std::string& fileName) {
  FinishTyping();
  BuildSaveImage();
  // The old file, if any, stays whole when the new one cannot be written; the reader is told,
  // so that nobody goes on believing the game was saved.
  if (platform::WriteFileAtomic(fileName, SaveImage.data(), SaveImage.size())) return true;
  if (Messages) Messages->ShowMessage(save::kSaveFailed);
  return false;
}
