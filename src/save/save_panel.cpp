// The save/load screen: opening over the dimmed screen, pages of slots read from the save files'
// headers, the keys and the pointer, and saving or loading the selected slot.
#include "save/save_panel.h"

#include <cstdio>
#include <cstring>

#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell/main.h"

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'L', '1'};
constexpr char kSaveMenuName[] = "Data\\SaveMenu.mbf";
// "Data\ファイルP" and the page number, then ".mbf".
constexpr char kPageMenuPrefix[] = "Data\\\x83\x74\x83\x40\x83\x43\x83\x8b" "P";
// ［セーブされていません］
constexpr char kNotSaved[] =
    "\x81\x6d\x83\x5a\x81\x5b\x83\x75\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x6e";
constexpr char kDateLayout[] = "FileT";     // two lines: the date, then the title
constexpr char kPreviewLayout[] = "FileM";  // three preview lines
constexpr int16_t kSlotTextColour = 6;
constexpr int16_t kPreviewColour = 15;
constexpr int32_t kThumbnailX = 10;
constexpr int32_t kThumbnailY = 59;
constexpr int32_t kNewestCandidates = 19;  // the quick save (20) and the automatic saves are never preselected
constexpr int32_t kPagesWithoutItem0 = 5;  // in save mode, pages from index 5 on disable item 0


// "P1".."P12": the page number, else 0.
int32_t PageButtonNumber(const std::string& name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'P') return 0;
  int32_t n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (name[1] == '0' || n < 1 || n > TSavePanel::kPages) return 0;
  return n;
}

}  // namespace

TSavePanel::TSavePanel() {
  if (MainForm) {
    Player = MainForm->FPlayer.get();
    Box = MainForm->FBox.get();
  }
}

TSavePanel::~TSavePanel() = default;

std::string TSavePanel::SaveFileName(int32_t file) { return "Saves\\Zarel" + std::to_string(file) + ".Sav"; }

std::string TSavePanel::FormatFileAge(uint32_t age) {
  // A packed date and time: year since 1980, month, day in the high word; hours, minutes in the low.
  const unsigned year = 1980 + (age >> 25), month = (age >> 21) & 15, day = (age >> 16) & 31;
  const unsigned hour = (age >> 11) & 31, minute = (age >> 5) & 63;
  char text[32];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", year, month, day, hour, minute);
  return text;
}

void TSavePanel::Open(bool save) {
  SaveMode = save;
  if (!SaveMenu && Player) SaveMenu = Player->LoadMenu(kSaveMenuName);
  if (SaveMenu) {
    SaveMenu->OnSelect = [this](TMenuMan*, int32_t index) { SaveMenuSelect(index); };
    SaveMenu->OnSound = [](TMenuMan* sender, int32_t code) {
      if (MainForm) MainForm->PlayMenuSound(sender, code);
    };
  }
  NewestFile = FindNewestSave();
  if (SaveMenu) {
    const char* shown = save ? "SAVE" : "LOAD";
    const char* other = save ? "LOAD" : "SAVE";
    SaveMenu->DrawPart(shown);
    SaveMenu->SetItemEnabled(SaveMenu->IndexOfItem(other), false);
    const int32_t mode = SaveMenu->IndexOfItem(shown);
    SaveMenu->SetItemToggle(mode, true);
    SaveMenu->SetItemChecked(mode, true);
    SaveMenu->SetItemEnabled(ExecIndex(), false);
    SaveMenu->OnDrawn = [this](TMenuMan* menu) { DrawHeading(menu); };
  }
  Thumbnail = std::make_unique<TDIBUnit>();
  Thumbnail->Allocate(kThumbnailWidth, kThumbnailHeight, 24);
  ScreenCopy = std::make_unique<TDIBUnit>();
  ScreenCopy->Allocate(TMainForm::kClientWidth, TMainForm::kClientHeight, 24);
  if (Box) Box->DrawUnitHalf(ScreenCopy.get(), nullptr, 0, 0);
  Selected = -1;
  std::memset(Empty, 0, sizeof Empty);
  if (NewestFile > 0) {
    Page = (NewestFile - 1) / kSlots;
    ShowPage();
    SelectSlot((NewestFile - 1) % kSlots);
  } else {
    Page = 0;
    ShowPage();
  }
  IsOpen = true;
}

void TSavePanel::Close() {
  if (!IsOpen) return;
  IsOpen = false;
  SaveMenu.reset();
  PageMenu.reset();
  Thumbnail.reset();
  ScreenCopy.reset();
}

void TSavePanel::Idle() {}

bool TSavePanel::KeyDown(uint16_t key) {
  using namespace platform;
  if (!IsOpen) return false;
  switch (key) {
    case VK_UP:
    case VK_NUMPAD0 + 8: SelectSlot(Selected - 1 < 0 ? kSlots - 1 : Selected - 1); return true;
    case VK_DOWN:
    case VK_NUMPAD0 + 2: SelectSlot(Selected + 1 > kSlots - 1 ? 0 : Selected + 1); return true;
    case VK_RIGHT:
    case VK_NUMPAD0 + 6:
      Page = Page + 1 >= kPages ? 0 : Page + 1;
      ShowPage();
      return true;
    case VK_LEFT:
    case VK_NUMPAD0 + 4:
      Page = Page - 1 < 0 ? kPages - 1 : Page - 1;
      ShowPage();
      return true;
    case VK_ESCAPE:
    case VK_NUMPAD0 + 9: CloseByUser(); return true;
    case VK_RETURN:
    case VK_NUMPAD0:
      if (!SaveMenu || !SaveMenu->IsItemEnabled(ExecIndex())) return false;
      Execute();
      return true;
    default: return false;
  }
}

bool TSavePanel::MouseMove(void* sender, platform::ShiftState shift, int32_t x, int32_t y) {
  if (!IsOpen) return false;
  if (SaveMenu && SaveMenu->MouseMove(sender, shift, x, y)) return true;
  return PageMenu && PageMenu->MouseMove(sender, shift, x, y);
}

bool TSavePanel::MouseDown(void* sender, int32_t button, platform::ShiftState shift, int32_t x, int32_t y) {
  if (!IsOpen) return false;
  if (button == platform::mbRight) {
    CloseByUser();
    return true;
  }
  // A handler may close the screen and delete the menus: nothing is touched after a menu took the press.
  if (SaveMenu && SaveMenu->MouseDown(sender, button, shift, x, y)) return true;
  return PageMenu && PageMenu->MouseDown(sender, button, shift, x, y);
}

void TSavePanel::DblClick() {
  if (IsOpen && SaveMenu && SaveMenu->IsItemEnabled(0)) Execute();
}

void TSavePanel::DrawHeading(TMenuMan* menu) {
  if (menu) menu->DrawPart(SaveMode ? "SAVE" : "LOAD");
}

void TSavePanel::SaveMenuSelect(int32_t index) {
  if (!SaveMenu) return;
  const std::string name = SaveMenu->GetItemName(index);
  if (name == "EXEC") {
    Execute();
  } else if (name == "BACK") {
    CloseByUser();
  } else if (const int32_t n = PageButtonNumber(name)) {
    Page = n - 1;
    ShowPage();
  }
}

void TSavePanel::SlotSelect(int32_t index) {
  if (index < 0 || index >= kSlots || !PageMenu) return;
  for (int32_t s = 0; s < kSlots; ++s)
    if (s != index) PageMenu->SetItemChecked(s, false);
  PageMenu->SetItemChecked(index, true);
  SelectSlot(index);
}

void TSavePanel::SelectSlot(int32_t slot) {
  if (slot < 0 || slot >= kSlots) return;
  if (PageMenu && Selected >= 0) PageMenu->SetItemChecked(Selected, false);
  Selected = slot;
  if (PageMenu) PageMenu->SetItemChecked(slot, true);
  if (SaveMenu) SaveMenu->SetItemEnabled(ExecIndex(), SaveMode || Empty[slot] == 0);
  if (PageMenu) PageMenu->Draw();
  if (SaveMenu) SaveMenu->Draw();
  if (Player) Player->Dirty = true;
}

void TSavePanel::ShowPage() {
  PageMenu.reset();
  if (Player) PageMenu = Player->LoadMenu(kPageMenuPrefix + std::to_string(Page + 1) + ".mbf");
  if (PageMenu) {
    PageMenu->FocusHighlight = 0;
    PageMenu->OnSelect = [this](TMenuMan*, int32_t index) { SlotSelect(index); };
  }
  if (Box && ScreenCopy) Box->DrawUnit(nullptr, ScreenCopy.get(), 0, 0);
  if (SaveMenu) {
    SaveMenu->SetItemSelected(Page, true);
    SaveMenu->SetItemEnabled(0, !(SaveMode && Page >= kPagesWithoutItem0));
  }
  for (int32_t s = 0; s < kSlots; ++s) DrawSlot(s, FileNumber(Page, s));
  Selected = -1;
  if (SaveMenu) {
    SaveMenu->SetItemEnabled(ExecIndex(), false);
    SaveMenu->Draw();
  }
  if (PageMenu) PageMenu->Draw();
  if (Player) Player->Dirty = true;
}

bool TSavePanel::ReadSaveHeader(int32_t file, bool thumbnail, int32_t& age) {
  age = -1;
  const std::string path = SaveFileName(file);
  if (!platform::FileExists(path)) return false;
  const int handle = platform::OpenRead(path);
  if (handle < 0) return false;
  // A file too short for the whole header is no save file: nothing of an earlier file's header
  // may show through in the buffer.
  std::memset(Header, 0, sizeof Header);
  const bool whole = platform::ReadFile(handle, Header, int64_t(sizeof Header)) == int(sizeof Header);
  const bool valid = whole && std::memcmp(Header, kMagic, sizeof kMagic) == 0;
  if (valid) {
    age = platform::FileDosDateTime(handle);
    if (thumbnail && Thumbnail && Thumbnail->Pixels && Thumbnail->PixelCapacity() >= kThumbnailSize) {
      // A short file leaves the rest of the picture black rather than showing the last slot's.
      std::memset(Thumbnail->Pixels, 0, kThumbnailSize);
      size_t done = 0;
      while (done < kThumbnailSize) {
        const int n = platform::ReadFile(handle, Thumbnail->Pixels + done, int64_t(kThumbnailSize - done));
        if (n <= 0) break;
        done += size_t(n);
      }
    }
  }
  platform::CloseFile(handle);
  return valid;
}

int32_t TSavePanel::FindNewestSave() {
  int32_t newest = 0;
  uint32_t newestAge = 0;
  for (int32_t n = 1; n <= kNewestCandidates; ++n) {
    int32_t age = -1;
    if (!ReadSaveHeader(n, false, age) || age == -1) continue;
    if (newest == 0 || uint32_t(age) > newestAge) {  // an equal time keeps the earlier file
      newest = n;
      newestAge = uint32_t(age);
    }
  }
  return newest;
}

void TSavePanel::DrawSlotLine(TDIBUnit* normal, TDIBUnit* focus, const char* layoutName, int32_t line,
                              const std::string& text, int16_t colour) {
  tagTXTLAYOUT* layout = Box ? Box->FindLayout(layoutName) : nullptr;
  if (!layout) return;
  // A null unit would mean the screen: only the slot's own pictures are drawn into.
  for (TDIBUnit* unit : {normal, focus}) {
    if (!unit) continue;
    Box->BeginText(layout, line, text.c_str());
    layout->MainColor = colour;
    Box->DrawLayoutText(unit, layout);
  }
  layout->Text = nullptr;  // the text does not outlive this call
}

void TSavePanel::DrawSlot(int32_t slot, int32_t file) {
  if (slot < 0 || slot >= kSlots) return;
  TDIBUnit* normal = PageMenu ? PageMenu->GetNormalPicture(slot) : nullptr;
  TDIBUnit* focus = PageMenu ? PageMenu->GetFocusPicture(slot) : nullptr;
  if (focus == normal) focus = nullptr;
  int32_t age = -1;
  if (!ReadSaveHeader(file, true, age)) {
    DrawSlotLine(normal, focus, kDateLayout, 0, kNotSaved, kSlotTextColour);
    Empty[slot] = 1;
    return;
  }
  if (Box && Thumbnail) {
    if (normal) Box->DrawUnit(normal, Thumbnail.get(), kThumbnailX, kThumbnailY);
    if (focus) Box->DrawUnit(focus, Thumbnail.get(), kThumbnailX, kThumbnailY);
  }
  if (age != -1) DrawSlotLine(normal, focus, kDateLayout, 0, FormatFileAge(uint32_t(age)), kSlotTextColour);
  const char* title = reinterpret_cast<const char*>(Header + kSaveTitleOffset);
  DrawSlotLine(normal, focus, kDateLayout, 1, "    " + std::string(title, strnlen(title, kSaveTitleSize)),
               kSlotTextColour);
  // Preview records: [length including itself][code][text][0]; the length is a byte read unsigned.
  const size_t end = kSavePreviewOffset + kSavePreviewSize;
  const int32_t count = Header[kSavePreviewOffset] < 3 ? Header[kSavePreviewOffset] : 3;
  size_t pos = kSavePreviewOffset + 1;
  for (int32_t i = 0; i < count; ++i) {
    if (pos + 2 >= end) break;  // no room left in the block for a record's text
    const uint8_t length = Header[pos];
    if (length == 0) continue;
    // The record is the page's line as stored, inline codes and markup included: the slot shows
    // it as it was typed.
    const char* text = reinterpret_cast<const char*>(Header + pos + 2);
    const std::string stored(text, strnlen(text, end - pos - 2));
    DrawSlotLine(normal, focus, kPreviewLayout, i, std::string(" ").append(TScnPlay::ShownText(stored.c_str())),
                 kPreviewColour);
    pos += length;
  }
  Empty[slot] = 0;
}

void TSavePanel::Execute() {
  if (Selected < 0 || Selected >= kSlots) return;
  const std::string path = SaveFileName(FileNumber(Page, Selected));
  if (SaveMode) {
    if (Player) Player->SaveGame(path);
    if (MainForm) MainForm->SaveSystemFile();
    ShowPage();
  } else if (Empty[Selected] == 0) {
    const bool loaded = Player && Player->LoadGame(path);
    Close();
    if (!MainForm) return;
    if (loaded) {
      MainForm->ResumeAfterLoad();
    } else {
      // A file refused by the loader: back to the game or the title as they were, then the message.
      MainForm->CloseSaveLoadPanel();
      MainForm->ReportLoadRefused();
    }
  }
}

int32_t TSavePanel::ExecIndex() const { return SaveMenu ? SaveMenu->IndexOfItem("EXEC") : -1; }

// "BACK", Esc, Numpad 9 and a right click: the shell puts back the screen under the panel.
void TSavePanel::CloseByUser() {
  Close();
  if (MainForm) MainForm->CloseSaveLoadPanel();
}
