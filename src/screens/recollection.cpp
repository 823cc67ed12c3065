// Scene recollection: two pages of scene buttons, each enabled once its scene was reached in
// play; a button replays the scene as a scenario of its own in the mode smRecollection, and the
// scene's end brings the screen back on the same page.
#include <string>

#include "menus/tmenuman.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "screens/extras.h"
#include "shell/main.h"

using namespace extras;

namespace {

// Scene buttons are named by a decimal number other than 0.
bool IsSceneButton(const std::string& name) { return DecimalValue(name) > 0; }

}  // namespace

void TMainForm::OpenRecollection() {
  FExtrasScreen = 3;
  FExtrasMenu.reset();
  FCgPageMenu.reset();
  ShowRecollectionPage();
}

void TMainForm::ShowRecollectionPage() {
  FExtrasMenu.reset();
  FExtrasMenu = FPlayer->LoadMenu(FRecollectionPage == 2 ? kRecollectionMenu2 : kRecollectionMenu1);
  if (!FExtrasMenu) {
    RequestRedraw();
    return;
  }
  SetUpExtrasMenu(*FExtrasMenu);
  CheckExtrasItem(FExtrasMenu.get(), kTabRecollection, true);
  DisableUnseenScenes(*FExtrasMenu);
  FExtrasMenu->Draw();
  RequestRedraw();
}

void TMainForm::DisableUnseenScenes(TMenuMan& menu) {
  const std::string seen = FRecollectionPage == 2 ? kSceneSeenPage2 : kSceneSeenPage1;
  for (int32_t i = 0; i < menu.ItemCount(); ++i) {
    const std::string name = menu.GetItemName(i);
    if (IsSceneButton(name) && !FPlayer->IsScenarioSeen(seen + name)) menu.SetItemEnabled(i, false);
  }
}

void TMainForm::RecollectionSelect(int32_t index) {
  const std::string name = FExtrasMenu ? FExtrasMenu->GetItemName(index) : std::string();
  if (name == kTabGallery) return OpenCgGallery();
  if (name == kTabMusic) return OpenMusicRoom();
  if (name == kTabTitle) return CloseExtras();
  if (name == kTabRecollection) return;
  if (name == "NEXT" || name == "PREV") {
    FRecollectionPage = name == "NEXT" ? 2 : 1;
    return ShowRecollectionPage();
  }
  if (index == kMenuCancelled) return CloseExtras();
  // Only scene buttons start a scene: another item (a decoration) names no scenario.
  if (!IsSceneButton(name)) return;

  FMode = smRecollection;
  // The music follows the settings again; this also ends the music room's forced music.
  Services.sound.RV_SetWSMEnabled((SoundOff() & sysfile::kMusicOff) ? 0 : 1);
  FPlayer->OnScenarioEnd = [this](int32_t) { ReturnToRecollection(); };
  // The window menu and the system menu serve the scene as in play.
  if (FWinMenu) FWinMenu->SetLocked(false);
  if (FSysMenu) FSysMenu->SetLocked(false);
  // The page menu stays in memory under the scene until the screen is built again.
  FPlayer->StartScenario((FRecollectionPage == 2 ? kScenePage2 : kScenePage1) + name);
}
