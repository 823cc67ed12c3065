// The music room: one picture menu with the tabs, thirteen track buttons and "STOP". Music is
// on while the room is open, whatever the settings say.
#include <algorithm>
#include <string>

#include "menus/tmenuman.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "screens/extras.h"
#include "shell/main.h"

using namespace extras;

void TMainForm::OpenMusicRoom() {
  FExtrasScreen = 2;
  FMusicTrack = -1;
  // On until the title is entered again or a recollection scene starts.
  Services.sound.RV_StopWSM();
  Services.sound.RV_SetWSMEnabled(1);
  FExtrasMenu.reset();
  FExtrasMenu = FPlayer->LoadMenu(kMusicMenu);
  if (FExtrasMenu) SetUpExtrasMenu(*FExtrasMenu);
  FCgPageMenu.reset();
  if (FExtrasMenu) {
    CheckExtrasItem(FExtrasMenu.get(), kTabMusic, true);
    FExtrasMenu->Draw();
  }
  RequestRedraw();
}

// The track of a button: the number in the name's second and third characters, 0 for none.
int32_t TMainForm::TrackOfButton(const std::string& name) {
  const int32_t n = DecimalValue(name.substr(std::min<size_t>(1, name.size()), 2));
  return n < 0 ? 0 : n;
}

void TMainForm::MusicRoomSelect(int32_t index) {
  const std::string name = FExtrasMenu ? FExtrasMenu->GetItemName(index) : std::string();
  if (name == kTabGallery) return OpenCgGallery();
  if (name == kTabRecollection) return OpenRecollection();
  if (name == kTabTitle) return CloseExtras();
  if (name == kTabMusic) return;
  if (name == kStop) {
    if (FMusicTrack <= 0) return;
    Services.sound.RV_StopWSM();
    CheckExtrasItem(FExtrasMenu.get(), TrackButtonName(FMusicTrack), false);
    FExtrasMenu->Draw();
    RequestRedraw();
    return;  // the track stays chosen: a second "STOP" stops again
  }
  if (index == kMenuCancelled) return CloseExtras();
  FMusicTrack = TrackOfButton(name);
  if (FMusicTrack > 0) {
    Services.sound.RV_PlayWSM(FMusicTrack);
    for (int32_t n = 1; n <= kTrackButtons; ++n)
      CheckExtrasItem(FExtrasMenu.get(), TrackButtonName(n), n == FMusicTrack);
  }
  if (FExtrasMenu) FExtrasMenu->Draw();
  RequestRedraw();
}
