// The settings and unlock file "Saves\ZarelX.SAV" (layout in system_file.h): read at start-up,
// written whole at the close, after saves and when the player's tables changed.
#include <array>
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "shell/main.h"
#include "shell/system_file.h"

namespace {

using namespace sysfile;

constexpr char kSystemFilePath[] = "Saves\\ZarelX.SAV";
// Written into the marker word by a reset; nothing reads it.
constexpr uint32_t kMarkerWordDefault = 0x00010000;

static_assert(kVoiceMuteSize == TScnPlay::kVoiceMuteSize && kScenarioSeenSize == TScnPlay::kScenarioSeenSize &&
              kReadMarksSize == TScnPlay::kReadMarkSize && kCgSeenStored <= TScnPlay::kCgSeenSize);

// What a reset writes besides the magic; every other byte is zero.
struct Default {
  size_t offset;
  size_t width;  // 1, 2 or 4 bytes
  uint32_t value;
};
constexpr Default kDefaults[] = {
    {kMessageSpeedOffset, 1, 1}, {kTextOutlineOffset, 1, 1}, {kResetByteOffset, 1, 2},
    {kBgmVolumeOffset, 2, 70},   {kSeVolumeOffset, 2, 70},   {kVoiceVolumeOffset, 2, 70},
    {kAutoWaitOffset, 2, 30},    {kSpareOptionOffset, 2, 30}, {kResetWordOffset, 2, 200},
    {kMarkerWordOffset, 4, kMarkerWordDefault},
};

// The player's tables and where the image keeps them.
struct StoredTable {
  size_t offset;
  uint8_t* table;
  size_t size;
};
std::array<StoredTable, 4> StoredTables(TScnPlay& p) {
  return {{{kVoiceMuteOffset, p.VoiceMuteBits, kVoiceMuteSize},
           {kCgSeenOffset, p.CgSeenTable, kCgSeenStored},  // the rest of the picture table lasts one run
           {kScenarioSeenOffset, p.ScenarioSeenTable, kScenarioSeenSize},
           {kReadMarksOffset, p.ReadMarks, kReadMarksSize}}};
}

}  // namespace

void TMainForm::ReadSystemFile() {
  std::memset(FSysFile, 0, sizeof FSysFile);
  int fd = platform::OpenRead(kSystemFilePath);
  if (fd < 0) {
    platform::MakeFolder("Saves");
  } else {
    platform::ReadFile(fd, FSysFile, int64_t(sizeof FSysFile));  // a shorter file leaves the rest zero
    platform::CloseFile(fd);
  }
  if (std::memcmp(FSysFile + kMagicOffset, kMagic, sizeof kMagic) != 0) {
    std::memset(FSysFile, 0, sizeof FSysFile);
    std::memcpy(FSysFile + kMagicOffset, kMagic, sizeof kMagic);
    for (const Default& d : kDefaults) {
      uint8_t* at = FSysFile + d.offset;
      if (d.width == 1) platform::PutU8(at, uint8_t(d.value));
      if (d.width == 2) platform::PutU16(at, uint16_t(d.value));
      if (d.width == 4) platform::PutU32(at, d.value);
    }
  }
  FSysFile[kStartClearedOffset] = 0;
}

void TMainForm::CopyTablesIntoPlayer() {
  for (const StoredTable& t : StoredTables(*FPlayer)) std::memcpy(t.table, FSysFile + t.offset, t.size);
}

bool TMainForm::TablesChanged() const {
  for (const StoredTable& t : StoredTables(*FPlayer))
    if (std::memcmp(FSysFile + t.offset, t.table, t.size) != 0) return true;
  return false;
}

void TMainForm::WriteEarnedTables() {
  if (!FPlayer || uint32_t(FFrameStart - FSysFileWritten) < kSysFileWriteMs) return;
  FSysFileWritten = FFrameStart;
  if (TablesChanged()) SaveSystemFile();
}

void TMainForm::SaveSystemFile() {
  FSysFileWritten = FFrameStart;
  platform::MakeFolder("Saves");
  if (FPlayer) {
    SkipReadOnlySetting() = FPlayer->SkipReadOnly ? 1 : 0;
    for (const StoredTable& t : StoredTables(*FPlayer)) std::memcpy(FSysFile + t.offset, t.table, t.size);
  }
  // Through a temporary file renamed over the old one: a failed write keeps the last good file.
  platform::WriteFileAtomic(kSystemFilePath, FSysFile, sizeof FSysFile);  // failures are not reported
}
