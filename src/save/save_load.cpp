// Loading a saved game. The whole file is read and checked, and the scenario file it names is
// read from the archive, before anything of the running game changes: a file that is missing,
// short, damaged or names a scenario file that is not there is refused and the game goes on
// untouched. Then the game is stopped and cleared, the stored state taken over and the scene
// drawn again from the stored records.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "player/choices.h"
#include "player/scnplay.h"
#include "resources/bal.h"
#include "resources/dibunit.h"
#include "resources/mbf.h"
#include "save/save.h"

using platform::GetS32;
using platform::GetS16;
using platform::GetU32;

namespace {

// Reads a whole file of at most `limit` bytes; false when it cannot be opened or read.
bool ReadWhole(const std::string& fileName, size_t limit, std::vector<uint8_t>& data) {
  const int handle = platform::OpenRead(fileName);
  if (handle < 0) return false;
  const int64_t size = platform::FileSize(handle);
  bool ok = size >= 0 && uint64_t(size) <= limit;
  if (ok) {
    data.resize(size_t(size));
    size_t got = 0;
    while (ok && got < data.size()) {
      const int n = platform::ReadFile(handle, data.data() + got, int64_t(data.size() - got));
      if (n <= 0) ok = false;
      else got += size_t(n);
    }
  }
  platform::CloseFile(handle);
  return ok;
}

std::string Field(const char* field, size_t size) {
  return platform::FieldString(field, size);
}

}  // namespace

bool TScnPlay::LoadGame(const std::string& fileName, const std::function<void()>& beforeReplace) {
  std::vector<uint8_t> image;
  if (!ReadWhole(fileName, save::FileSizeFor(save::kMaxDepth), image)) return false;
  if (!save::CheckSaveImage(image.data(), image.size())) return false;
  std::string scenario;
  save::FieldText(image.data() + save::kPositionOffset, save::kFileNameSize, scenario);
  const int32_t offset = GetS32(image.data() + save::kPositionOffset + save::kFileNameSize);
  std::vector<uint8_t> file;
  int32_t fileIndex = 0;
  // A missing entry shows the archive's message; the game stays as it was.
  if (!ReadScenarioEntry(scenario, file, fileIndex)) return false;
  if (size_t(offset) > file.size()) return false;

  if (beforeReplace) beforeReplace();
  // Stop and clear the game in progress.
  ClearVoiceReference();
  StopMusic();
  StopSoundEffects();
  FreeAnimations();
  ClearButtons();
  ClearLayers();
  FreeLinkWords();
  DeleteScriptMenus();
  ChoiceTexts.clear();
  SetSuspended(true);
  Running = false;
  FreeCallStack();
  ClearHistory();
  StopVoice();
  ClearVoiceReference();
  ResetSceneState();

  SaveImage = std::move(image);
  const uint8_t* img = SaveImage.data();

  save::FieldText(img + save::kTitleOffset, save::kTitleSize, SaveTitle);
  for (size_t i = 0; i < kRegisterCount; ++i) Registers[i] = GetS16(img + save::kRegistersOffset + 2 * i);
  std::memcpy(Flags, img + save::kFlagsOffset, kFlagCount);
  BacklogWrite = int32_t(GetU32(img + save::kBacklogWriteOffset) & 0x7FFFFFFF);
  BacklogCount = int32_t(GetU32(img + save::kBacklogCountOffset));
  if (Backlog) std::memcpy(Backlog.get(), img + save::kBacklogRingOffset, save::kBacklogRingSize);

  ClearScene();

  ReadStateBlock(State, img + save::kStateOffset);
  MenuValue = State.MenuValue;
  if (auto f = OnMenuValue) f(MenuValue);
  if (Box) std::memcpy(Box->TextPalette, img + save::kPaletteOffset, save::kPaletteSize);

  ScenarioName = scenario;
  TakeFile(file);
  ReadPos = size_t(offset);

  const size_t depth = size_t(State.CallEntriesPlusOne - 1);
  for (size_t i = 0; i < depth; ++i) {
    const uint8_t* rec = img + save::kCallStackOffset + i * save::kPlaceRecordSize;
    tagCALLDATA entry;
    save::FieldText(rec, save::kFileNameSize, entry.FileName);
    entry.Offset = GetS32(rec + save::kFileNameSize);
    CallStack.push_back(entry);
  }

  SetSkip(false);
  SetAutoMode(false);
  Countdown = 0;
  LoadCursors();

  // Picture layers 0-7 into "Bg"; the rule picture is not reloaded and nothing is marked seen.
  for (int32_t i = 0; i < kLayerCount; ++i) {
    tagLAYERINFO& rec = State.Layers[i];
    if (rec.State != 1 || !Box || !PictureArchive) continue;
    const std::string name = Field(rec.Name, sizeof rec.Name);
    if (!PictureArchive->Find(name)) continue;
    TDIBUnit* unit = Box->LoadUnitSized(PictureArchive->Handle, PictureArchive->EntrySize, "PIC" + std::to_string(i));
    PictureArchive->Close();
    if (!unit) continue;
    LayerUnits[i] = unit;
    if (Bg) Box->DrawUnit(Bg, unit, rec.X + unit->X, rec.Y + unit->Y);
  }
  if (Box && Bg) Box->DrawUnit(nullptr, Bg, 0, 0);

  // Message windows: each page's frame, then its stored lines.
  for (int32_t i = 0; Box && i < State.WindowCount; ++i) {
    tagWINPAGE& page = State.Pages[i];
    tagTXTLAYOUT* layout = PageLayout(&page);
    if (!layout) continue;
    Box->TextColorIndex = 15;
    if (layout->WindowPicture) {
      Box->AlphaComposite(nullptr, Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
      WindowDrawn = true;
    } else {
      Box->DrawUnitHalf(nullptr, Bg, 0, 0);
    }
    layout->Line = 0;
    layout->CharPos = 0;
    TextColor = 15;
    int32_t cursorX = layout->PenX, cursorY = layout->PenY;
    size_t off = 0;
    for (int32_t k = 0; k < page.RecordCount; ++k) {  // checked to lie inside the buffer
      const size_t length = page.Buffer[off];
      const std::string text(reinterpret_cast<const char*>(page.Buffer + off + 2),
                             strnlen(reinterpret_cast<const char*>(page.Buffer + off + 2), length - 2));
      Box->BeginText(layout, k, text.c_str());
      layout->MainColor = int8_t(page.Buffer[off + 1]) == ScnCommand::Speaker ? 9 : 15;
      DrawTextLine(layout, text.c_str());
      layout->Text = nullptr;
      cursorX = layout->PenX;
      cursorY = layout->PenY;
      Box->NewLine(layout);
      off += length;
    }
    layout->PenX = cursorX;
    layout->PenY = cursorY;
  }

  // The current window.
  CurrentPage = nullptr;
  if (Box && State.WindowCount > 0) {
    CurrentPage = &State.Pages[State.CurrentWindow];
    Layout = PageLayout(CurrentPage);
    if (Layout) {
      Box->SelectLayout(Layout);
      if (!Layout->WindowPicture) {
        Frameless = true;
        WindowShown = false;
      } else {
        Frameless = false;
        WindowShown = true;
        const std::string speaker = PageText(CurrentPage->SpeakerName, sizeof CurrentPage->SpeakerName);
        if (!speaker.empty()) {
          TDIBUnit* plate = NamePlates ? NamePlates->FindPicture(speaker) : nullptr;
          if (plate) Box->DrawUnit(nullptr, plate, plate->X, plate->Y);
          else RestoreSpeakerName(speaker);
        }
        const std::string face = PageText(CurrentPage->FaceName, sizeof CurrentPage->FaceName);
        if (!face.empty()) {
          LoadFace(Layout, face);
          // Drawn at once: the next typing step would be the first to draw it.
          if (TDIBUnit* unit = Layout->FacePicture) Box->DrawUnit(nullptr, unit, unit->X, unit->Y);
        }
        if (auto f = OnWindowDrawn) f(this);
        NotifyWindowState();
      }
    }
  }
  if (auto f = OnFileChange) f(ScenarioName);
  if (Box && Work) Box->CopyUnit(Work, nullptr);

  // Overlay parts: cell groups and pictures of files and sets still loaded.
  for (int32_t i = 0; Box && i < State.PartCount; ++i) {
    const tagOVERLAYPART& part = State.Parts[i];
    const std::string first = Field(part.SetName, sizeof part.SetName);
    const std::string second = Field(part.ItemName, sizeof part.ItemName);
    if (part.Type == 0) {
      if (TBal* bal = Box->FindBal(first)) Box->DrawGroupByName(nullptr, bal, second, 0, 0);
    } else if (part.Type == 1) {
      TMBF* set = Box->FindMBF(first);
      TDIBUnit* pic = set ? set->FindPicture(second) : nullptr;
      if (pic) Box->DrawUnit(nullptr, pic, pic->X, pic->Y);
    }
  }

  // Choice buttons from their records.
  for (int32_t i = 0; Box && i < State.ButtonCount; ++i) {
    const tagBUTTONSAVE& rec = State.Buttons[i];
    auto button = std::make_unique<tagSBUTTON>();
    button->Name = Field(rec.Name, sizeof rec.Name);
    button->Label = Field(rec.Label, sizeof rec.Label);
    button->Target = Field(rec.Target, sizeof rec.Target);
    button->X = rec.X;
    button->Y = rec.Y;
    button->Left = rec.Left;
    button->Top = rec.Top;
    button->Right = rec.Right;
    button->Bottom = rec.Bottom;
    button->Kind = rec.Kind;
    switch (rec.Kind) {
      case ButtonCellGroup: {
        TBal* bal = Box->FindBal(button->Name);
        if (!bal) break;
        button->Bal = bal;
        Box->DrawGroup(nullptr, bal, 0, button->X, button->Y);
        AddButton(std::move(button));
        break;
      }
      case ButtonPicture: {
        if (!DataArchive || !DataArchive->Find(button->Name)) break;
        TMBF* set = Box->AddMBF(DataArchive->Path, DataArchive->Handle, button->Name);
        DataArchive->Detach();
        // Picture 1 is the normal look, as when the button was made.
        TDIBUnit* normal = set ? set->PictureAt(1) : nullptr;
        if (!normal) {
          if (set) Box->DeleteMBF(set);
          break;
        }
        button->PictureSet = set;
        const int32_t px = normal->X + button->X, py = normal->Y + button->Y;
        Box->DrawUnit(nullptr, normal, px, py);
        button->Left = px;
        button->Top = py;
        button->Right = px + normal->Width;
        button->Bottom = py + normal->Height;
        AddButton(std::move(button));
        break;
      }
      case ButtonText: {
        tagTXTLAYOUT* layout = Box->FindLayout(button->Name);
        if (!layout) break;
        tagTXTLAYOUT* focusLayout = Box->FindLayout(button->Name + "F");
        if (!focusLayout) focusLayout = layout;
        if (!layout->WindowPicture || !focusLayout->WindowPicture) break;
        button->Layout = layout;
        button->NormalPicture = layout->WindowPicture->Clone();
        button->FocusedPicture = focusLayout->WindowPicture->Clone();
        Box->BeginText(layout, 0, button->Label.c_str());
        layout->MainColor = 6;
        Box->DrawLayoutText(button->FocusedPicture.get(), layout);
        layout->Text = nullptr;
        Box->BeginText(focusLayout, 0, button->Label.c_str());
        focusLayout->MainColor = 15;
        Box->DrawLayoutText(button->NormalPicture.get(), focusLayout);
        focusLayout->Text = nullptr;
        Box->TextColorIndex = 15;
        ChoiceTexts.push_back(button->Label);
        tagSBUTTON* made = button.get();
        AddButton(std::move(button));
        if (Work) Box->AlphaComposite(nullptr, Work, made->NormalPicture.get(), made->X, made->Y);
        break;
      }
      default:
        break;  // animated and multi-cell buttons are not rebuilt
    }
  }

  SetSkip(false);
  WindowHiddenByUser = false;
  Countdown = 0;
  if (Registers[kRegisterCount - 1] != 0) PlayMusic(Registers[kRegisterCount - 1]);
  Mode = State.SavedPlayMode;
  if (auto f = OnHostCommand) f("SetDate");
  TransitionsOff = false;
  ReopenWindowAfterTransition = false;
  RepaintPending = true;
  Dirty = true;
  SetSuspended(false);
  Running = true;
  BacklogOpen = false;
  if (auto f = OnWindowToggle) f(true);
  SwallowNextPress = true;
  return true;
}
