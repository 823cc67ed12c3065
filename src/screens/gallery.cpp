// The extras frame (the tabs shared by the gallery, the music room and the recollection, and
// the way they end) and the picture gallery with its viewer.
#include <string>

#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "screens/extras.h"
#include "shell/main.h"

using namespace extras;

namespace {

// A thumbnail's name: the base alone, or the base, a comma and one letter per variant.
struct TThumbName {
  std::string Base;
  std::string Letters;
};

// Cuts at the first comma and stops at a second: "ev01,ab" gives Base "ev01" and Letters "ab", and
// in "ev01,ab,x" the "x" is dropped. Without a second comma, npos itself is passed as the length,
// which takes the rest of the string.
TThumbName SplitThumbName(const std::string& name) {
  const size_t comma = name.find(',');
  if (comma == std::string::npos) return {name, ""};
  const size_t next = name.find(',', comma + 1);
  return {name.substr(0, comma), name.substr(comma + 1, next == std::string::npos ? next : next - comma - 1)};
}

// compare() clamps to the name's length, so an empty or one-character name is simply unequal. The
// match is case-sensitive.
bool IsThumbnail(const std::string& name) { return name.compare(0, 2, "ev") == 0; }

}  // namespace

// --- the extras frame ---

void TMainForm::OpenExtras(int32_t) {
  FExtrasScreen = 0;
  FViewerIndex = 0;
  OpenCgGallery();
  FMode = smExtras;
}

void TMainForm::CloseExtras() {
  FExtrasMenu.reset();
  FCgPageMenu.reset();
  GoToTitle(false);
}

// OnSelect goes through ExtrasSelect, which dispatches on FExtrasScreen, so the same wiring serves
// all three screens. Each opener therefore sets FExtrasScreen itself.
void TMainForm::SetUpExtrasMenu(TMenuMan& menu) {
  menu.OnSound = [this](TMenuMan* sender, int32_t code) { PlayMenuSound(sender, code); };
  menu.OnSelect = [this](TMenuMan*, int32_t index) { ExtrasSelect(index); };
  menu.RightClickCancel = 1;
}

void TMainForm::CheckExtrasItem(TMenuMan* menu, const std::string& name, bool on) {
  if (menu) menu->SetItemChecked(menu->IndexOfItem(name), on);
}

void TMainForm::ExtrasSelect(int32_t index) {
  switch (FExtrasScreen) {
    case 1: GallerySelect(index); break;
    case 2: MusicRoomSelect(index); break;
    case 3: RecollectionSelect(index); break;
    default: break;
  }
}

// The tab strip gets the press first; the page menu sees it only when the strip did not take it.
bool TMainForm::ExtrasMouseDown(int button, platform::ShiftState shift, int x, int y) {
  if (FExtrasMenu && FExtrasMenu->MouseDown(this, button, shift, x, y)) return true;
  return FCgPageMenu && FCgPageMenu->MouseDown(this, button, shift, x, y);
}

bool TMainForm::ExtrasMouseMove(platform::ShiftState shift, int x, int y) {
  if (FExtrasMenu && FExtrasMenu->MouseMove(this, shift, x, y)) return true;
  return FCgPageMenu && FCgPageMenu->MouseMove(this, shift, x, y);
}

// --- the gallery ---

void TMainForm::GallerySelect(int32_t index) {
  const std::string name = FExtrasMenu ? FExtrasMenu->GetItemName(index) : std::string();
  if (name == kTabMusic) {
    OpenMusicRoom();
  } else if (name == kTabRecollection) {
    OpenRecollection();
  } else if (name == kTabTitle) {
    CloseExtras();
  } else if (name == kTabGallery) {
    // the screen already shown
  } else if (!name.empty() && name[0] == 'P') {
    // Only the nine pages exist; a page button of another number is nothing.
    const int32_t n = name.size() > 1 && name[1] >= '1' && name[1] <= '9' ? name[1] - '0' : 0;
    // n is 0 for a name without a digit 1 to 9 after the "P", and choosing the page already shown
    // does not reload it.
    if (n >= 1 && n != FCgPage) {
      FCgPage = n;
      ShowCgPage();
    }
  } else if (index == kMenuCancelled) {
    CloseExtras();
  }
}

// Leaves FCgPage alone, so returning from another tab shows the page chosen before. The strip is
// not drawn here because ShowCgPage draws it after the page.
void TMainForm::OpenCgGallery() {
  FExtrasScreen = 1;
  FExtrasMenu.reset();
  FExtrasMenu = FPlayer->LoadMenu(kGalleryMenu);
  if (FExtrasMenu) {
    SetUpExtrasMenu(*FExtrasMenu);
    CheckExtrasItem(FExtrasMenu.get(), kTabGallery, true);
  }
  ShowCgPage();
}

// One seen variant is enough: for "ev01,ab" the pictures tried are "EV\ev01", "EV\ev01_a" and
// "EV\ev01_b", in that order.
bool TMainForm::IsThumbnailSeen(const std::string& itemName) {
  const TThumbName t = SplitThumbName(itemName);
  if (FPlayer->IsCgSeen(kEventFolder + t.Base)) return true;
  for (char c : t.Letters)
    if (FPlayer->IsCgSeen(kEventFolder + t.Base + "_" + c)) return true;
  return false;
}

void TMainForm::ShowCgPage() {
  FCgPageMenu.reset();
  FCgPageMenu = FPlayer->LoadMenu("Data\\CG_P" + std::to_string(FCgPage) + ".mbf");
  if (FCgPageMenu) {
    FCgPageMenu->OnSound = [this](TMenuMan* sender, int32_t code) { PlayMenuSound(sender, code); };
    FCgPageMenu->OnSelect = [this](TMenuMan*, int32_t index) { CgPageSelect(index); };
    FCgPageMenu->RightClickCancel = 1;
  }
  if (FExtrasMenu) {
    for (int32_t n = 1; n <= kGalleryPages; ++n)
      CheckExtrasItem(FExtrasMenu.get(), std::string("P").append(std::to_string(n)), n == FCgPage);
    CheckExtrasItem(FExtrasMenu.get(), kTabGallery, true);
  }
  // The cover belongs to the strip menu, so without that menu unseen thumbnails are disabled but
  // not covered.
  TDIBUnit* cover = FExtrasMenu ? FExtrasMenu->GetPartPicture(0) : nullptr;
  if (FCgPageMenu) {
    TMenuMan& page = *FCgPageMenu;
    for (int32_t i = 0; i < page.ItemCount(); ++i) {
      const std::string name = page.GetItemName(i);
      if (!IsThumbnail(name) || IsThumbnailSeen(name)) continue;
      page.SetItemEnabled(i, false);
      // The page's background lies 144 pixels down the screen, under the tab strip.
      TDIBUnit* thumb = page.GetPicture(i);
      // The cover goes into the page's background picture, not onto the screen, so this must come
      // before page.Draw(). A thumbnail at screen Y 200 is covered at background Y 56.
      if (cover && thumb && page.GetBackground()) FBox->DrawUnit(page.GetBackground(), cover, thumb->X, thumb->Y - 144);
    }
    page.Draw();
  }
  if (FExtrasMenu) FExtrasMenu->Draw();
  RequestRedraw();
}

void TMainForm::CgPageSelect(int32_t index) {
  const std::string name = FCgPageMenu ? FCgPageMenu->GetItemName(index) : std::string();
  if (name == kTabTitle) return CloseExtras();
  if (name == kTabGallery) return OpenCgGallery();
  if (name == kTabMusic) return OpenMusicRoom();
  if (name == kTabRecollection) return OpenRecollection();
  if (index == kMenuCancelled) return CloseExtras();
  // A press on a page menu without items names no picture.
  if (!FCgPageMenu || index < 0 || index >= FCgPageMenu->ItemCount()) return;

  const TThumbName t = SplitThumbName(name);
  // The viewer steps through this list in order: "ev01,ab" becomes "ev01", "ev01_a", "ev01_b".
  FViewerList->clear();
  FViewerList->push_back(t.Base);
  for (char c : t.Letters) FViewerList->push_back(t.Base + "_" + c);
  FViewerIndex = 0;
  // Both menus stay loaded but locked under the viewer; CgViewerNext unlocks them when the list
  // ends.
  FCgPageMenu->SetLocked(true);
  if (FExtrasMenu) FExtrasMenu->SetLocked(true);
  FMode = smCgViewer;
  ShowViewerPicture();
}

// A picture that is missing leaves the screen as it was (the player has shown its message).
void TMainForm::ShowViewerPicture() {
  if (FViewerIndex < 0 || size_t(FViewerIndex) >= FViewerList->size()) return;
  TDIBUnit* unit = FPlayer->LoadLayer(kEventFolder + (*FViewerList)[size_t(FViewerIndex)], 0, 0, 0);
  if (unit) FBox->DrawUnit(nullptr, unit, 0, 0);
  RequestRedraw();
}

// With three pictures, the first two calls show entries 1 and 2 and the third returns to the
// gallery. A picture that failed to load still takes up a step.
void TMainForm::CgViewerNext() {
  FViewerIndex += 1;
  if (size_t(FViewerIndex) < FViewerList->size()) {
    ShowViewerPicture();
  } else {
    FMode = smExtras;
    for (TMenuMan* menu : {FCgPageMenu.get(), FExtrasMenu.get()})
      if (menu) {
        menu->SetLocked(false);
        // The pointer may have moved while the menus were locked, so the item under it is looked
        // up again before they are redrawn.
        menu->HitTest(FLastX, FLastY);
      }
    // Redrawing replaces the viewer's picture, page first and then strip, as in ShowCgPage.
    if (FCgPageMenu) FCgPageMenu->Draw();
    if (FExtrasMenu) FExtrasMenu->Draw();
  }
  RequestRedraw();
}
