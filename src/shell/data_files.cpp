// Finding the data files: the two archives in the install folder, the picture archive, the
// voice pack and the music file there or on a disc, and the movies when they are about to play.
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/optical.h"
#include "shell/main.h"
#include "shell/texts.h"

namespace {
const char* const kRequiredFiles[] = {"Zarel.SCB", "Zarel.ARC", nullptr};
constexpr uint32_t kDiscRetryMs = 500;
}  // namespace

std::string TMainForm::FindDiscDriveWith(const std::string& name) {
  for (const std::string& root : Services.optical.Roots())
    if (platform::FileExists(root + name)) return root;
  return std::string();
}

bool TMainForm::LocateDataFiles() {
  for (const char* const* f = kRequiredFiles; *f; ++f) {
    if (!platform::FileExists(*f)) {
      Services.messages.ShowMessage(shelltext::kFilesMissing);
      return false;
    }
  }

  std::string disc;  // the disc root once one was found; shared by the three searches
  // The picture archive and the voice pack: installed, else on a disc the user is asked for.
  auto locate = [&](const std::string& name, const char* prompt, std::string& path) {
    if (platform::FileExists(name) || platform::FileExists(FInstallFolder + name)) {
      path = FInstallFolder + name;
      return true;
    }
    while (disc.empty()) {
      disc = FindDiscDriveWith(name);
      if (!disc.empty()) break;
      if (Services.messages.Show(prompt, shelltext::kBoxCaption, platform::MessageButtons::OkCancel) ==
          platform::MessageAnswer::Cancel)
        return false;
      Services.clock.Sleep(kDiscRetryMs);
    }
    path = disc + name;  // for the voice pack: the picture archive's disc, whether it holds the pack or not
    return true;
  };
  if (!locate("Zarel.BMX", shelltext::kInsertDiscPictures, FPictureArchivePath)) return false;
  if (!locate("Zarel.VPK", shelltext::kInsertDiscVoices, FVoicePackPath)) return false;

  // The music file: no prompt.
  const std::string music = "Zarel.WSM";
  FMusicPath.clear();
  if (platform::FileExists(music)) {
    FMusicPath = music;
  } else if (platform::FileExists(FInstallFolder + music)) {
    FMusicPath = FInstallFolder + music;
  } else {
    if (disc.empty()) disc = FindDiscDriveWith(music);
    if (!disc.empty() && platform::FileExists(disc + music)) FMusicPath = disc + music;
  }
  if (FMusicPath.empty()) {
    Services.messages.ShowMessage(shelltext::kMusicMissing);
    return false;
  }
  return true;
}

std::string TMainForm::FindDataFile(const std::string& name) {
  if (platform::FileExists(name)) return name;
  if (platform::FileExists(FInstallFolder + name)) return FInstallFolder + name;
  std::string root = FindDiscDriveWith(name);
  return root.empty() ? std::string() : root + name;
}
