// The settings and unlock file "Saves\ZarelX.SAV": one 9728-byte image, read at start-up and
// written whole. Bytes 0-99 are the settings; the rest are the player's persistent tables.
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "shell/main.h"

namespace {

constexpr char kSystemFilePath[] = "Saves\\ZarelX.SAV";
constexpr char kMagic[4] = {'Z', 'R', 'L', '0'};
// Written into the marker word by a reset; nothing reads it.
constexpr uint32_t kMarkerWordDefault = 0x00010000;

// Where the player's tables lie in the image.
constexpr size_t kVoiceMuteOffset = 100, kVoiceMuteSize = 32;
constexpr size_t kCgSeenOffset = 512, kCgSeenStored = 512;
constexpr size_t kScenarioSeenOffset = 1024, kScenarioSeenSize = 512;
constexpr size_t kReadMarksOffset = 1536, kReadMarksSize = 8192;
static_assert(kReadMarksOffset + kReadMarksSize == kSysFileSize);
static_assert(kVoiceMuteSize == TScnPlay::kVoiceMuteSize && kScenarioSeenSize == TScnPlay::kScenarioSeenSize &&
              kReadMarksSize == TScnPlay::kReadMarkSize && kCgSeenStored <= TScnPlay::kCgSeenSize);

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
  if (std::memcmp(FSysFile, kMagic, 4) != 0) {
    std::memset(FSysFile, 0, sizeof FSysFile);
    std::memcpy(FSysFile, kMagic, 4);
    FSysFile[8] = 1;   // MessageSpeed
    FSysFile[13] = 2;
    FSysFile[9] = 1;   // TextOutline
    FSysFile[10] = 0;  // FullScreenSetting
    platform::PutU16(FSysFile + 80, 70);  // BgmVolume
    platform::PutU16(FSysFile + 82, 70);  // SeVolume
    platform::PutU16(FSysFile + 84, 70);  // VoiceVolume
    FSysFile[12] = 0;  // ScreenEffect
    FSysFile[79] = 0;  // SoundOff
    FSysFile[94] = 0;
    platform::PutU16(FSysFile + 96, 200);
    FSysFile[11] = 0;                     // SkipReadOnly
    platform::PutU16(FSysFile + 86, 30);  // AutoWait
    platform::PutU16(FSysFile + 88, 30);  // SpareOption
    platform::PutU32(FSysFile + 144, kMarkerWordDefault);
  }
  FSysFile[95] = 0;
}

void TMainForm::CopyTablesIntoPlayer() {
  std::memcpy(FPlayer->VoiceMuteBits, FSysFile + kVoiceMuteOffset, kVoiceMuteSize);
  std::memcpy(FPlayer->CgSeenTable, FSysFile + kCgSeenOffset, kCgSeenStored);  // the rest lasts one run
  std::memcpy(FPlayer->ScenarioSeenTable, FSysFile + kScenarioSeenOffset, kScenarioSeenSize);
  std::memcpy(FPlayer->ReadMarks, FSysFile + kReadMarksOffset, kReadMarksSize);
}

bool TMainForm::TablesChanged() const {
  return std::memcmp(FSysFile + kVoiceMuteOffset, FPlayer->VoiceMuteBits, kVoiceMuteSize) != 0 ||
         std::memcmp(FSysFile + kCgSeenOffset, FPlayer->CgSeenTable, kCgSeenStored) != 0 ||
         std::memcmp(FSysFile + kScenarioSeenOffset, FPlayer->ScenarioSeenTable, kScenarioSeenSize) != 0 ||
         std::memcmp(FSysFile + kReadMarksOffset, FPlayer->ReadMarks, kReadMarksSize) != 0;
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
    FSysFile[11] = FPlayer->SkipReadOnly ? 1 : 0;
    std::memcpy(FSysFile + kVoiceMuteOffset, FPlayer->VoiceMuteBits, kVoiceMuteSize);
    std::memcpy(FSysFile + kCgSeenOffset, FPlayer->CgSeenTable, kCgSeenStored);
    std::memcpy(FSysFile + kScenarioSeenOffset, FPlayer->ScenarioSeenTable, kScenarioSeenSize);
    std::memcpy(FSysFile + kReadMarksOffset, FPlayer->ReadMarks, kReadMarksSize);
  }
  // Through a temporary file renamed over the old one: a failed write keeps the last good file.
  platform::WriteFileAtomic(kSystemFilePath, FSysFile, sizeof FSysFile);  // failures are not reported
}
