// Message windows: the page records in the state block, opening and removing windows,
// showing the frame, the user's hide and show, and redrawing every window after the screen
// was rebuilt.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "platform/sjis.h"
#include "player/name_brackets.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

// Keeps the open message windows as page records in State and draws them on the screen. A layout
// record opens a page in the current slot or removes one; BeginWindowText then prepares the page
// for new text, and AppendPageRecord stores the records shown in it. RedrawWindows rebuilds the
// picture from those stored records. The units Bg and Msg are shared throughout: Bg is the scene
// without windows, and Msg is a copy of the screen that wait icons erase themselves from and that
// hiding the window uses to bring it back.
const char kSubLayout[] = "\x83\x54\x83\x75";         // サブ
// The name plate picture drawn while no speaker name is set.
const char kClearPlate[] = "\x83\x4e\x83\x8a\x83\x41";  // クリア

// Window slots in use, as far as the slot array reaches.
int32_t UsedSlots(const SavedStateBlock& s) {
  // The count is part of the saved state, so it is limited before it serves as a loop bound over
  // Pages.
  return std::clamp<int32_t>(s.WindowCount, 0, int32_t(SavedStateBlock::kWindowSlots));
}

// The right and bottom of a tagRECT lie just outside it: right 640 becomes 639.
tagDIRTYRECT Inclusive(const tagRECT& r) { return tagDIRTYRECT{r.left, r.top, r.right - 1, r.bottom - 1}; }

void StopIcon(TDIBBox* box, SOANM* icon) {
  // Frame -1 marks an icon that is not running, so there is nothing to erase.
  if (!icon || icon->Frame == -1) return;
  box->EraseAnim(icon);
  icon->Frame = -1;
}

}  // namespace

tagTXTLAYOUT* TScnPlay::PageLayout(const tagWINPAGE* page) const {
  return page && Box ? Box->LayoutAt(page->LayoutIndex) : nullptr;
}

std::string TScnPlay::PageText(const char* field, size_t size) {
  return platform::FieldString(field, size);
}

// Takes the next slot after those in use and returns null when all are taken. The current window
// and page are left as they are; OpenWindowPage is what switches them.
tagWINPAGE* TScnPlay::AddWindowPage(tagTXTLAYOUT* layout) {
  const int32_t slot = State.WindowCount;
  if (slot < 0 || size_t(slot) >= SavedStateBlock::kWindowSlots) return nullptr;
  tagWINPAGE& page = State.Pages[slot];
  // The slot may still hold a removed page, as removal only lowers the count.
  page = tagWINPAGE{};
  if (!layout && Box) layout = Box->LayoutAt(0);
  page.LayoutIndex = layout ? layout->Index : -1;
  page.WritePos = 0;
  page.Slot = int16_t(slot);
  State.WindowCount = slot + 1;
  return &page;
}

// Makes the layout current and starts an empty page for it in the current slot, replacing what
// that slot held. A null layout means the first one.
void TScnPlay::OpenWindowPage(tagTXTLAYOUT* layout) {
  if (!Box) return;
  if (!layout) layout = Box->LayoutAt(0);
  if (!layout) return;
  ClearVoiceReference();
  layout->Line = 0;
  layout->CharPos = 0;
  layout->NamePlateText.clear();
  if (!layout->WindowPicture) {
    // A layout without a window picture puts its text over the dimmed scene, and the drawing
    // methods branch on this flag.
    Frameless = true;
  } else {
    Frameless = false;
    Box->EraseSource = Bg;
  }
  Box->SelectLayout(layout);
  Layout = layout;
  Box->CalcLayoutRect(layout);
  if (State.WindowCount <= 0) {
    State.CurrentWindow = 0;
    State.WindowCount = 1;
  } else if (State.CurrentWindow < 0 || size_t(State.CurrentWindow) >= SavedStateBlock::kWindowSlots) {
    State.CurrentWindow = 0;  // a stored index outside the slots
  }
  tagWINPAGE& page = State.Pages[State.CurrentWindow];
  page = tagWINPAGE{};
  page.LayoutIndex = layout->Index;
  page.WritePos = 0;
  page.RecordCount = 0;
  // CurrentPage points into State.Pages, so moving pages between slots has to move it as well.
  CurrentPage = &page;
}

void TScnPlay::DoLayoutRecord(const std::string& name) {
  ClearVoiceReference();
  if (!Box) return;
  if (name.empty()) {
    OpenWindowPage(nullptr);
    return;
  }
  if (name[0] == '-') {
    // With "-" in front, the rest of the name is the window to remove; an unknown one gives null,
    // which RemoveWindow ignores.
    RemoveWindow(Box->FindLayout(name.substr(1)));
    return;
  }
  OpenWindowPage(Box->FindLayout(name));  // an unknown name takes the first layout
}

// Takes the window's picture off the screen and closes the gap in the slots. The picture is erased
// even when no page uses the layout, and only the first matching page is removed.
void TScnPlay::RemoveWindow(tagTXTLAYOUT* layout) {
  if (!layout || !Box) return;
  if (layout->WindowPicture) {
    Box->EraseUnit(nullptr, Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
    Dirty = true;
  }
  const int32_t used = UsedSlots(State);
  for (int32_t i = 0; i < used; ++i) {
    if (State.Pages[i].LayoutIndex != layout->Index) continue;
    tagWINPAGE* removed = &State.Pages[i];
    // With three pages and CurrentPage in slot 2, removing slot 0 leaves it pointing at slot 1,
    // where its page is about to be copied.
    if (CurrentPage == removed) CurrentPage = nullptr;
    else if (CurrentPage > removed && CurrentPage < State.Pages + used) --CurrentPage;  // it moves down with its slot
    for (int32_t j = i; j + 1 < used; ++j) State.Pages[j] = State.Pages[j + 1];
    State.WindowCount = used - 1;
    break;
  }
}

void TScnPlay::RemoveSubWindow() {
  if (!Box) return;
  tagTXTLAYOUT* layout = Box->FindLayout(kSubLayout);
  if (!layout) return;
  const int32_t used = UsedSlots(State);
  for (int32_t i = 0; i < used; ++i) {
    if (State.Pages[i].LayoutIndex != layout->Index) continue;
    for (int32_t j = i; j + 1 < used; ++j) State.Pages[j] = State.Pages[j + 1];
    State.WindowCount = used - 1;
    // The picture is erased only after a page of this layout was found, unlike in RemoveWindow.
    if (layout->WindowPicture) {
      Box->EraseUnit(nullptr, Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
      Dirty = true;
    }
    break;
  }
}

// Prepares the page for its next text: old link words go, the window is brought up, and the record
// buffer starts again from the beginning.
void TScnPlay::BeginWindowText(tagWINPAGE* page) {
  if (!page) return;
  tagTXTLAYOUT* layout = PageLayout(page);
  FreeLinkWords();
  if (Frameless) {
    if (Box) {
      Box->DrawUnitHalf(nullptr, Bg, 0, 0);
      // Copied after the dimming and before any text, so Msg holds the bare dimmed scene.
      Box->CopyUnit(Msg, nullptr);
      Box->EraseSource = Msg;
    }
    if (auto f = OnFileChange) f(ScenarioName);
    WindowShown = true;
    NotifyWindowState();
    HoverTest(PointerX, PointerY);
  } else if (page->Flags & tagWINPAGE::kDrawn) {
    // The window is already up, so only its frame is drawn again, which clears the old text.
    RedrawWindowFrame();
  } else {
    ShowWindow();
    NotifyWindowState();
  }
  TypingSpeed = AutoMode ? AutoTextSpeed : TextSpeed;
  // Starting new text ends the state that "/p" and "/n" set; the other flags are kept.
  page->Flags = (page->Flags & ~tagWINPAGE::kPageEnded) | tagWINPAGE::kDrawn;
  page->RecordCount = 0;
  page->WritePos = 0;
  if (layout) {
    layout->Line = 0;
    layout->CharPos = 0;
  }
  Dirty = true;
}

void TScnPlay::ShowWindow() {
  if (!Box) return;
  Box->TextColorIndex = 15;
  tagTXTLAYOUT* layout = Layout;
  if (!layout) return;
  if (Frameless) {
    // With the text already showing over the scene, only the text area is renewed from Bg; the
    // first time, the whole screen is dimmed.
    if (WindowShown)
      Box->DrawRectHalf(nullptr, Bg, Inclusive(layout->TextRect));
    else
      Box->DrawUnitHalf(nullptr, Bg, 0, 0);
    Box->CopyUnit(Msg, nullptr);
    Box->EraseSource = Msg;
  } else {
    Box->AlphaComposite(nullptr, Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
    WindowDrawn = true;
    if (auto f = OnWindowDrawn) f(this);
    NotifyWindowState();
    WindowShown = true;
    if (auto f = OnWindowVisibleChange) f(true);
    // Comes after the window picture, which would otherwise cover the plate.
    DrawNamePlateArea(layout);
  }
  WindowShown = true;
  if (auto f = OnWindowVisibleChange) f(true);
  Dirty = true;
}

void TScnPlay::DrawNamePlateArea(tagTXTLAYOUT* layout) {
  if (!NamePlates || !Box || !layout) return;
  // If there is no clear plate, the lookup below runs with the empty name and draws nothing unless
  // a picture is found. Plates carry their own screen position.
  TDIBUnit* clear = layout->NamePlateText.empty() ? NamePlates->FindPicture(kClearPlate) : nullptr;
  if (clear) {
    Box->AlphaComposite(nullptr, Bg, clear, clear->X, clear->Y);
  } else if (TDIBUnit* plate = NamePlates->FindPicture(layout->NamePlateText)) {
    Box->DrawUnit(nullptr, plate, plate->X, plate->Y);
  }
}

void TScnPlay::RedrawWindowFrame() {
  if (!Box || !WindowShown || !Layout || !Layout->WindowPicture) return;
  Box->AlphaComposite(nullptr, Bg, Layout->WindowPicture, Layout->WindowX, Layout->WindowY);
  if (auto f = OnWindowDrawn) f(this);
  Dirty = true;
}

// Does nothing until a window has been drawn or the text is frameless. Hiding keeps the whole
// screen in Msg and shows Bg; showing draws Msg back, so the text need not be typed again.
void TScnPlay::ToggleWindowHidden() {
  if (!Box || !(Frameless || WindowDrawn)) return;
  if (WindowHiddenByUser) {
    WindowHiddenByUser = false;
    Box->DrawUnit(nullptr, Msg, 0, 0);
    WindowShown = true;
    if (auto f = OnWindowToggle) f(true);
    HoverTest(PointerX, PointerY);
  } else {
    WindowHiddenByUser = true;
    if (Frameless) StopIcon(Box, ClickIcon.get());
    // Icons must be off the screen before it is copied, or they would come back as part of the
    // saved picture.
    StopIcon(Box, PageIcon.get());
    Box->CopyUnit(Msg, nullptr);
    Box->DrawUnit(nullptr, Bg, 0, 0);
    WindowShown = false;
    if (auto f = OnWindowToggle) f(false);
  }
  Dirty = true;
  if (auto f = OnWindowVisibleChange) f(WindowShown);
  Present();
}

// Draws each page in slot order over the rebuilt scene. Drawing stored text moves layout lines and
// changes Mode, so Mode is put back at the end, and a framed window's line after its records.
void TScnPlay::RedrawWindows() {
  if (!Box) return;
  const int32_t keptMode = Mode;
  const int32_t used = UsedSlots(State);
  for (int32_t i = 0; i < used; ++i) {
    tagWINPAGE& page = State.Pages[i];
    tagTXTLAYOUT* layout = PageLayout(&page);
    if (!layout) continue;
    const int32_t keptLine = layout->Line;
    // The stored records, walked by their length bytes as far as the buffer holds them.
    const size_t limit = std::min<size_t>(page.WritePos, tagWINPAGE::kBufferSize);
    auto forEachRecord = [&](auto&& draw) {
      size_t off = 0;
      for (int32_t j = 0; j < page.RecordCount; ++j) {
        if (off >= limit) break;
        const size_t length = page.Buffer[off];
        // The length byte counts the whole record. Lengths 10 and 6 with WritePos 16 give offsets
        // 0 and 10, then stop at 16. A length below 2 or beyond the stored bytes ends the walk, so
        // a damaged buffer cannot make it loop or read too far.
        if (length < 2 || length > limit - off) break;
        ScenarioRecord r;
        r.Assign(page.Buffer + off, length);
        draw(j, r);
        off += length;
      }
    };
    page.Flags |= tagWINPAGE::kDrawn;  // on the screen again, as a load must show it
    if (!layout->WindowPicture) {
      Box->DrawUnitHalf(nullptr, Bg, 0, 0);
      Box->CopyUnit(Msg, nullptr);
      Box->EraseSource = Msg;
      layout->Line = 0;
      layout->CharPos = 0;
      forEachRecord([&](int32_t j, const ScenarioRecord& r) {
        const bool speaker = r.Code() == ScnCommand::Speaker;
        // Frameless pages have no name plate, so the speaker's name becomes a line of its own, in
        // brackets and in colour 9.
        const std::string line = speaker ? InNameBrackets(r.Str(2)) : r.Str(2);
        Box->BeginText(layout, j, line.c_str());
        layout->MainColor = speaker ? 9 : 15;
        DrawTextLine(layout, line.c_str());
        Box->NewLine(layout);
      });
      continue;
    }
    Box->TextColorIndex = 15;
    Box->CopyUnit(Msg, nullptr);
    Box->EraseSource = Msg;
    Box->AlphaComposite(nullptr, Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
    WindowDrawn = true;
    if (auto f = OnWindowDrawn) f(this);
    NotifyWindowState();
    WindowShown = true;
    Dirty = true;
    // More text for this window directly ahead: it is typed anew, so the old text stays off.
    if (NextTextLayoutIndex() == page.LayoutIndex) continue;
    layout->Line = 0;
    layout->CharPos = 0;
    layout->NamePlateText = PageText(page.SpeakerName, sizeof page.SpeakerName);
    forEachRecord([&](int32_t, const ScenarioRecord& r) {
      // DrawTextRecord reads the layout's text, so each record becomes the current text first. It
      // raises Line at the end, which puts the next record below.
      CurrentText = r;
      Box->BeginText(layout, layout->Line, reinterpret_cast<const char*>(CurrentText.Data()) + 2);
      DrawTextRecord(layout);
    });
    if (auto f = OnWindowVisibleChange) f(WindowShown);
    layout->Line = keptLine;
  }
  Mode = keptMode;
  Dirty = true;
}

// The shown wait icons erase themselves from "Msg" when their wait ends: the capture keeps what
// lies under them there, so that neither the icons' erasing nor the thumbnail shows them.
void TScnPlay::CaptureScreen() {
  // While the user has the window hidden, Msg holds the screen that showing it again needs, so it
  // must not be overwritten.
  if (WindowHiddenByUser || !Box || !Msg) return;
  std::vector<const SOANM*> icons;
  // Msg holds what lies under the icons only while it is their erase source.
  if (Box->EraseSource == Msg)
    for (const SOANM* icon : {ClickIcon.get(), PageIcon.get()})
      if (icon && icon->Shown) icons.push_back(icon);
  if (icons.empty()) {
    Box->CopyUnit(Msg, nullptr);
    return;
  }
  // The old Msg is set aside because the next copy overwrites it. The icons' places in the new
  // capture are then filled from it.
  TDIBUnit* under = Box->CreateUnit(Msg->Width, Msg->Height, "");
  Box->CopyUnit(under, Msg);
  Box->CopyUnit(Msg, nullptr);
  for (const SOANM* icon : icons) Box->EraseAnimOnto(Msg, under, icon);
  Box->DeleteUnit(under);
}

std::string TScnPlay::GetLayoutName() const { return Layout ? Layout->Name : std::string(); }

void TScnPlay::WindowTick() { Dirty = true; }

// Returns -1 when the name is unknown or there is no Box.
int32_t TScnPlay::LayoutIndexByName(const std::string& name) const {
  tagTXTLAYOUT* layout = Box ? Box->FindLayout(name) : nullptr;
  return layout ? layout->Index : -1;
}

// Adds a record at WritePos, or returns false and changes nothing when it does not fit. WritePos
// and RecordCount rise together, as the walk in RedrawWindows relies on both.
bool TScnPlay::AppendPageRecord(tagWINPAGE* page, const ScenarioRecord& r) {
  const size_t pos = page->WritePos;
  // Comparing with the space left avoids a sum that could overflow: with 10 bytes free, a record
  // of 10 fits and one of 11 is refused.
  if (pos > tagWINPAGE::kBufferSize || r.Size() > tagWINPAGE::kBufferSize - pos) return false;
  std::memcpy(page->Buffer + pos, r.Data(), r.Size());
  page->WritePos = uint32_t(pos + r.Size());
  ++page->RecordCount;
  return true;
}
