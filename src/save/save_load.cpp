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
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "player/choices.h"
#include "player/name_brackets.h"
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

// Calls `each(position, length)` for the records of a file from its start up to `end`, as the
// interpreter reads them; a length 0 or a record cut off by the end of the file stops it.
template <class F>
void ForEachRecord(const uint8_t* file, size_t size, size_t end, F&& each) {
  for (size_t pos = 0; pos < end && pos < size;) {
    const size_t length = file[pos];
    if (length == 0 || length > size - pos) return;
    if (!each(pos, length)) return;
    pos += length;
  }
}

bool IsDot(const uint8_t* record, size_t length, uint8_t sub) {
  return length >= 3 && int8_t(record[1]) == ScnCommand::Dot && record[2] == sub;
}

// The name argument of a '.' record.
std::string DotName(const uint8_t* record, size_t length) {
  return platform::FieldString(record + 3, length - 3);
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
  ReloadNamePlates();
  LoadCursors();

  RestoreLayers();
  RestoreMenuScene();
  const uint8_t* menu = img + save::kCallStackOffset + depth * save::kPlaceRecordSize;
  std::string menuName;
  save::FieldText(menu, save::kMenuNameSize, menuName);
  RestoreScriptMenu(menuName, menu[save::kMenuActiveOffset] == 1, GetS32(menu + save::kMenuXOffset),
                    GetS32(menu + save::kMenuYOffset));
  RestoreWindowPages();
  RestoreCurrentWindow();
  if (auto f = OnFileChange) f(ScenarioName);
  // Behind an open script menu lies the scene without it, as '.20' left it, for '.21' to show.
  if (Box && Work) Box->CopyUnit(Work, ScriptMenu && Bg ? Bg : nullptr);
  ReloadPartSets();
  DrawRecordedParts();
  RestoreButtons();
  RestoreScriptMenu2();
  RestoreTextId();
  // What the wait icons erase themselves from: the loaded screen, not one of the game before.
  if (Box && Msg) Box->CopyUnit(Msg, nullptr);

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

// Picture layers 0-7 into "Bg", then "Bg" onto the screen; the rule picture is not reloaded
// and nothing is marked seen.
void TScnPlay::RestoreLayers() {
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
}

// The first script menu that was open, from the data archive: hit-tested where the pointer
// last was and drawn; an active one chooses again, an inactive one reacts to nothing.
void TScnPlay::RestoreScriptMenu(const std::string& name, bool active, int32_t x, int32_t y) {
  if (name.empty()) return;
  Owned<TMenuMan> menu = LoadMenu("Data\\" + name);
  if (!menu) return;
  menu->Path = name;
  ScriptMenuName = name;
  // Behind the menu as when it was opened: its own background, composed over "Bg", or "Bg".
  TDIBUnit* back = menu->GetBackground();
  const bool whole = back && Bg && back->Width >= Bg->Width && back->Height >= Bg->Height;
  if (back && !whole) menu->DrawTarget = Bg;
  if (!back) menu->SetBackground(Bg);
  menu->HitTest(x, y);
  menu->Draw();
  if (whole) Box->DrawUnit(Bg, back, back->X, back->Y);
  if (active)
    menu->OnSelect = [this](TMenuMan* s, int32_t i) { ScriptMenuSelect(s, i); };
  else
    menu->SetActive(false);
  ScriptMenu = std::move(menu);
}

// Each window page that was on the screen: its frame, then its stored lines as they were
// typed (a speaker line in brackets, colour 9). A page whose wait has ended keeps its records
// in the buffer up to the write position until new text begins: they are what the window
// shows, and they are drawn while the page still counts no records. A page not drawn (a menu
// over the whole screen or a new scene took its window away) stays off until text begins.
void TScnPlay::RestoreWindowPages() {
  WindowDrawn = false;
  for (int32_t i = 0; Box && i < State.WindowCount; ++i) {
    tagWINPAGE& page = State.Pages[i];
    tagTXTLAYOUT* layout = PageLayout(&page);
    if (!layout || !(page.Flags & tagWINPAGE::kDrawn)) continue;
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
    const size_t limit = std::min<size_t>(page.WritePos, tagWINPAGE::kBufferSize);
    size_t off = 0;
    for (int32_t k = 0; page.RecordCount > 0 ? k < page.RecordCount : off < limit; ++k) {
      const size_t length = page.Buffer[off];
      if (page.RecordCount == 0 && (length < 2 || length > limit - off || k >= layout->Lines)) break;
      // Records counted by the page were checked to lie inside the buffer.
      std::string text(reinterpret_cast<const char*>(page.Buffer + off + 2),
                       strnlen(reinterpret_cast<const char*>(page.Buffer + off + 2), length - 2));
      const bool speaker = int8_t(page.Buffer[off + 1]) == ScnCommand::Speaker;
      if (speaker) text = InNameBrackets(text);
      Box->BeginText(layout, k, text.c_str());
      layout->MainColor = speaker ? 9 : 15;
      DrawStoredLine(layout, text);
      layout->Text = nullptr;
      cursorX = layout->PenX;
      cursorY = layout->PenY;
      Box->NewLine(layout);
      off += length;
    }
    layout->PenX = cursorX;
    layout->PenY = cursorY;
  }
}

// The current window page, its layout selected; a framed one with its name plate and face.
void TScnPlay::RestoreCurrentWindow() {
  CurrentPage = nullptr;
  if (!Box || State.WindowCount <= 0) return;
  CurrentPage = &State.Pages[State.CurrentWindow];
  Layout = PageLayout(CurrentPage);
  if (!Layout) return;
  Box->SelectLayout(Layout);
  if (!Layout->WindowPicture) {
    Frameless = true;
    WindowShown = false;
    return;
  }
  Frameless = false;
  WindowShown = (CurrentPage->Flags & tagWINPAGE::kDrawn) != 0;
  if (!WindowShown) return;
  const std::string speaker = PageText(CurrentPage->SpeakerName, sizeof CurrentPage->SpeakerName);
  // The layout's plate as the speaker record left it: a bracketed name was shown as text.
  const bool bracketed = IsBracketedName(speaker);
  Layout->NamePlateText = bracketed ? speaker : std::string();
  Layout->NamePlatePicture = NamePlates && !bracketed && !speaker.empty() ? NamePlates->FindPicture(speaker) : nullptr;
  if (TDIBUnit* plate = Layout->NamePlatePicture) {
    // As typing draws it: over the area of the set's first picture restored from "Bg".
    if (TDIBUnit* first = NamePlates->PictureAt(0)) Box->EraseUnit(nullptr, Bg, first, first->X, first->Y);
    Box->DrawUnit(nullptr, plate, plate->X, plate->Y);
  } else {
    DrawNamePlateArea(Layout);  // as the window's showing draws it: the clear plate
    if (!speaker.empty()) RestoreSpeakerName(speaker);
  }
  const std::string face = PageText(CurrentPage->FaceName, sizeof CurrentPage->FaceName);
  if (!face.empty()) {
    LoadFace(Layout, face);
    if (TDIBUnit* pic = Layout->FacePicture) Box->DrawUnit(nullptr, pic, pic->X, pic->Y);
  }
  if (auto f = OnWindowDrawn) f(this);
  NotifyWindowState();
}

// Picture sets that picture parts name and that went with the game before this one (a
// preloaded set is released when a game stops): loaded again as the scenario preloaded them.
void TScnPlay::ReloadPartSets() {
  const int32_t count = std::clamp(State.PartCount, int32_t(0), int32_t(SavedStateBlock::kPartRecords));
  for (int32_t i = 0; i < count; ++i)
    if (State.Parts[i].Type == 1) ReloadSet(Field(State.Parts[i].SetName, tagOVERLAYPART::kNameSize));
}

void TScnPlay::ReloadSet(const std::string& name) {
  if (!Box || name.empty() || Box->FindMBF(name)) return;
  const std::string entry = name + ".mbf";
  if (!DataArchive || DataArchive->IndexOf(entry) < 0) return;
  DataArchive->Close();
  PreloadSet(entry);
}

// Choice buttons from their records, as they were made.
void TScnPlay::RestoreButtons() {
  const int32_t count = std::clamp(State.ButtonCount, int32_t(0), int32_t(SavedStateBlock::kButtonRecords));
  // A record whose button cannot be made again is dropped: the records follow the live buttons.
  int32_t kept = 0;
  for (int32_t i = 0; Box && i < count; ++i) {
    const size_t before = ButtonList.size();
    RebuildButton(State.Buttons[i]);
    if (ButtonList.size() > before) State.Buttons[kept++] = State.Buttons[i];
  }
  for (int32_t i = kept; i < count; ++i) State.Buttons[i] = tagBUTTONSAVE{};
  State.ButtonCount = kept;
}

// The name plates of a preloaded set, when the current page's speaker was shown on one (a
// speaker without plates is stored in brackets).
void TScnPlay::ReloadNamePlates() {
  if (State.WindowCount <= 0) return;
  const tagWINPAGE& page = State.Pages[State.CurrentWindow];
  const std::string speaker = PageText(page.SpeakerName, sizeof page.SpeakerName);
  if (!speaker.empty() && !IsBracketedName(speaker)) ReloadSet("NAMES");
}

// The text id of the page on the screen, which the save does not store: the last text-id
// record before the place in the file of the page's first stored record (a jump may have
// brought the page from anywhere in the file), or before the read position when the page holds
// none. Its read mark tells whether the text was read, as when it was reached.
void TScnPlay::RestoreTextId() {
  auto lastIdBefore = [](const uint8_t* file, size_t size, size_t end) {
    uint32_t id = 0;
    ForEachRecord(file, size, end, [&](size_t pos, size_t length) {
      if (length >= 6 && int8_t(file[pos + 1]) == ScnCommand::TextId) id = GetU32(file + pos + 2);
      return true;
    });
    return id;
  };
  const tagWINPAGE* page = State.WindowCount > 0 ? &State.Pages[State.CurrentWindow] : nullptr;
  const size_t first = page && page->WritePos > 0 ? page->Buffer[0] : 0;
  const bool stored = first >= 2 && first <= std::min<size_t>(page->WritePos, tagWINPAGE::kBufferSize);
  // Where the page's first record lies in a file; the file's size when it is not there.
  auto pageAt = [&](const uint8_t* file, size_t size) {
    size_t at = size;
    if (stored)
      ForEachRecord(file, size, size, [&](size_t pos, size_t length) {
        if (length != first || std::memcmp(file + pos, page->Buffer, length) != 0) return true;
        at = pos;
        return false;
      });
    return at;
  };
  uint32_t id = 0;
  const size_t here = pageAt(Buffer.get(), FileBytes);
  bool found = here < FileBytes;
  if (found) id = lastIdBefore(Buffer.get(), FileBytes, here);
  // A page typed before a call: in the file of a caller, the newest first.
  for (auto frame = CallStack.rbegin(); stored && !found && frame != CallStack.rend(); ++frame) {
    std::vector<uint8_t> data;
    int32_t index = 0;
    if (!ReadScenarioEntry(frame->FileName, data, index)) continue;
    const size_t at = pageAt(data.data(), data.size());
    if (at >= data.size()) continue;
    id = lastIdBefore(data.data(), data.size(), at);
    found = true;
  }
  if (!found) id = lastIdBefore(Buffer.get(), FileBytes, ReadPos);
  TextId = id;
  TextRead = IsTextIdRead(id);
}

// The second script menu, which the save does not store: the one that a '.22' record before
// the read position opened and no '.23' closed, opened again over the restored scene, so that
// a game saved at its choice can be chosen on.
void TScnPlay::RestoreScriptMenu2() {
  std::string name;
  const uint8_t* file = Buffer.get();
  ForEachRecord(file, FileBytes, ReadPos, [&](size_t pos, size_t length) {
    if (IsDot(file + pos, length, DotOpenMenu2))
      name = DotName(file + pos, length);
    else if (IsDot(file + pos, length, DotCloseMenu2))
      name.clear();
    return true;
  });
  if (name.empty()) return;
  OpenScriptMenu2(name);
  if (ScriptMenu2) ScriptMenu2->Draw();
}

// A menu over the whole screen leaves its picture behind as the scene when '.21' closes it,
// until the next picture or transition; the save holds only the layers under it. The menu that
// the last '.20' before the read position opened is found in the file, and when '.21' closed
// it with no scene since, its picture is the scene again.
void TScnPlay::RestoreMenuScene() {
  std::string name;
  bool closed = false;
  const uint8_t* file = Buffer.get();
  ForEachRecord(file, FileBytes, ReadPos, [&](size_t pos, size_t length) {
    const uint8_t* r = file + pos;
    if (IsDot(r, length, DotOpenMenu)) {
      name = DotName(r, length);
      closed = false;
    } else if (IsDot(r, length, DotCloseMenu)) {
      closed = !name.empty();
    } else if (length >= 2 && (int8_t(r[1]) == ScnCommand::Layer || int8_t(r[1]) == ScnCommand::Transition)) {
      name.clear();
      closed = false;
    }
    return true;
  });
  if (!closed || !Box || !Bg) return;
  Owned<TMenuMan> menu = LoadMenu("Data\\" + name);
  TDIBUnit* back = menu ? menu->GetBackground() : nullptr;
  if (!back || back->Width < Bg->Width || back->Height < Bg->Height) return;
  Box->DrawUnit(Bg, back, back->X, back->Y);
  Box->DrawUnit(nullptr, Bg, 0, 0);
}
