// The backlog: the ring of the lines, page ends and speaker names the scenario showed, and
// the view that shows it page by page with its scroll bar and voice icons.
//
// The ring's entries are written to save files raw, so their forms are a file format:
//   text line  the text, inline codes included, NUL-padded; byte 63 is always 0
//   page end   "/" and NUL bytes
//   speaker    '%' "【" name "】" NUL, then '#' and the 20-byte voice reference, or a second NUL
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/sjis.h"
#include "platform/sound.h"
#include "player/name_brackets.h"
#include "player/scnplay.h"

namespace {

constexpr size_t kEntry = TScnPlay::kBacklogEntrySize;
constexpr size_t kVoiceBytes = 20;   // the part of a voice reference an entry keeps
constexpr size_t kPackOffset = 16;   // the reference's pack-offset word
constexpr size_t kLineBytes = 63;    // text of a line entry
constexpr size_t kNameBytes = 57;    // name of a speaker entry without a voice
constexpr size_t kVoicedNameBytes = 37;  // ... with one

// The length of the longest head of `text` (up to its first NUL) that fits in `limit` bytes
// without splitting a two-byte character.
// A lead byte alone at the end is left out.
size_t FittingLength(const std::string& text, size_t limit) {
  return platform::SjisFitLength(std::string_view(text.c_str()), limit, true);
}

}  // namespace

// ---------------------------------------------------------------- the ring

// The entries' bytes stay; only the indexes restart.
void TScnPlay::ClearHistory() {
  BacklogWrite = 0;
  BacklogCount = 0;
}

void TScnPlay::AddBacklogLine(const std::string& text) {
  if (OnCallReturn) return;
  uint8_t* e = Backlog.get() + (uint32_t(BacklogWrite) % kBacklogEntries) * kEntry;
  std::memset(e, 0, kEntry);
  std::memcpy(e, text.data(), FittingLength(text, kLineBytes));
  BacklogWrite = int32_t(uint32_t(BacklogWrite) + 1);
  if (uint32_t(BacklogCount) < uint32_t(kBacklogEntries)) ++BacklogCount;
}

void TScnPlay::AddBacklogSpeaker(const std::string& name) {
  if (OnCallReturn) return;
  const bool voice = platform::GetS32(VoiceRef + kPackOffset) != 0;
  const size_t n = FittingLength(name, voice ? kVoicedNameBytes : kNameBytes);
  uint8_t* e = Backlog.get() + (uint32_t(BacklogWrite) % kBacklogEntries) * kEntry;
  std::memset(e, 0, kEntry);
  size_t at = 0;
  e[at++] = '%';
  std::memcpy(e + at, kOpenBracket, 2);
  at += 2;
  std::memcpy(e + at, name.data(), n);
  at += n;
  std::memcpy(e + at, kCloseBracket, 2);
  at += 2;
  e[at++] = 0;
  if (voice) {
    e[at++] = '#';
    std::memcpy(e + at, VoiceRef, kVoiceBytes);
  }
  BacklogWrite = int32_t(uint32_t(BacklogWrite) + 1);
  if (uint32_t(BacklogCount) < uint32_t(kBacklogEntries)) ++BacklogCount;
}

// The indexes may come from a save file: a count beyond the ring counts as a full ring.
uint8_t* TScnPlay::BacklogEntry(int32_t i) {
  const uint32_t count = std::min(uint32_t(BacklogCount), uint32_t(kBacklogEntries));
  if (count == 0) return nullptr;
  const uint32_t k = i < 0 ? 0 : std::min(uint32_t(i), count - 1);
  const uint32_t slot = (uint32_t(BacklogWrite) + k - count) % kBacklogEntries;
  return Backlog.get() + slot * kEntry;
}

// ---------------------------------------------------------------- the view

namespace {

constexpr int32_t kBarDown = 0;    // one line toward the newest
constexpr int32_t kBarUp = 1;      // one line toward the oldest
constexpr int32_t kBarSlider = 2;  // its value is the first entry shown
constexpr int32_t kBarClose = 3;

constexpr int32_t kViewTop = 8;     // the page starts higher than the layout's own rectangle
constexpr int32_t kViewWiden = 50;  // and reaches further right
constexpr int32_t kLineIndent = 25;
constexpr int32_t kIconIndent = 8;
constexpr int32_t kIconRight = 668;
constexpr int32_t kIconCorner = 32;
constexpr uint32_t kIconPen = 0xFF0000;         // blue, as a colour value
constexpr uint32_t kIconHoveredPen = 0xFFFF00;  // cyan
constexpr int16_t kSpeakerColor = 9;
constexpr int16_t kLineColor = 7;

// "History"
const char kHistoryLayout[] = "History";

tagDIRTYRECT Inclusive(const tagRECT& r) { return tagDIRTYRECT{r.left, r.top, r.right - 1, r.bottom - 1}; }

void StopIcon(TDIBBox* box, SOANM* icon) {
  if (!icon || icon->Frame == -1) return;
  box->EraseAnim(icon);
  icon->Frame = -1;
}

void DrawIconFrame(TDIBBox* box, const TScnPlay::tagVOICEICON& icon, uint32_t colour) {
  box->SetPen(0, 2, colour);
  const tagRECT r{icon.Left, icon.Top, icon.Right, icon.Bottom};
  box->RoundRect(&r, kIconCorner, kIconCorner);
}

// A bar without a picture of its own behind it repaints nothing where its knob was: that place
// is put back from what lies behind the bar before the knob is drawn elsewhere.
void EraseKnob(TDIBBox* box, TMenuMan* bar, TDIBUnit* behind) {
  if (!bar || bar->GetBackground() || !behind) return;
  for (const auto& item : bar->Items) {
    if (!(item->Kind & (mkVertical | mkHorizontal))) continue;
    for (TDIBUnit* picture : {item->PicN, item->PicF, item->PicS, item->PicD})
      if (picture) box->EraseUnit(nullptr, behind, picture, item->LastX, item->LastY);
  }
}

}  // namespace

void TScnPlay::ToggleBacklog() {
  if (BacklogOpen || BacklogCount == 0) {
    CloseBacklog();
    return;
  }
  if (Suspended && Box && Msg) {
    Box->DrawUnit(nullptr, Msg, 0, 0);
    WindowShown = true;
    if (auto f = OnWindowVisibleChange) f(true);
  }
  OpenBacklog();
}

void TScnPlay::OpenBacklog() {
  if (BacklogCount == 0 || !Box) return;
  tagTXTLAYOUT* layout = Box->FindLayout(kHistoryLayout);
  if (!layout || layout->Lines <= 0) return;  // nothing to draw the page with

  SetSuspended(true);
  FinishTyping();
  StopIcon(Box, ClickIcon.get());
  StopIcon(Box, PageIcon.get());

  VoiceIconCount = 0;
  BacklogLayout = layout;
  Box->CalcLayoutRect(layout);
  layout->TextRect.top = kViewTop;
  layout->TextRect.right += kViewWiden;

  Box->CopyUnit(Msg, nullptr);
  Box->DrawUnitHalf(nullptr, Bg, 0, 0);
  Box->CopyUnit(Work, nullptr);

  WindowShown = false;
  if (auto f = OnWindowVisibleChange) f(false);
  BacklogOpen = true;

  if (ScrollBar) {
    ScrollBar->SetSliderMin(kBarSlider, 0);
    ScrollBar->SetSliderMax(kBarSlider, std::min(BacklogCount, kBacklogEntries) - layout->Lines);
    ScrollBar->SetSliderValue(kBarSlider, ScrollBar->GetSliderMax(kBarSlider));
    ScrollBar->OnSelect = [this](TMenuMan*, int32_t item) { BacklogBarSelect(item); };
    ScrollBar->DrawTarget = Work;
    ScrollBar->OnSound = [this](TMenuMan*, int32_t event) {
      // "click" for a choice, "focus" when an item gains the pointer.
      if (!Sound) return;
      if (event == 0) Sound->RV_PlayStaticWav("click", kMenuSoundVolume);
      if (event == 1) Sound->RV_PlayStaticWav("focus", kMenuSoundVolume);
    };
    ScrollBar->SetActive(true);
  }
  DrawBacklogPage();  // with the bar
  Present();
}

void TScnPlay::DrawBacklogPage() {
  VoiceIconCount = 0;
  HoveredVoiceIcon = -1;
  tagTXTLAYOUT* layout = BacklogLayout;
  if (!Box || !layout) return;

  // Lines are not cut at the layout's width: a long one runs on to the right, so the page
  // clears its rows up to the screen's right edge. The bar there is drawn anew after the text.
  EraseKnob(Box, ScrollBar.get(), Work);
  tagRECT area = layout->TextRect;
  area.right = std::max(area.right, ScreenWidth);
  Box->DrawRectHalf(nullptr, Bg, Inclusive(area));
  Box->SetHollowBrush();
  Box->SetPen(0, 2, kIconPen);

  const int32_t count = std::min(BacklogCount, kBacklogEntries);
  if (count <= 0) {
    if (ScrollBar) ScrollBar->Draw();
    return;
  }
  const int32_t first = ScrollBar ? ScrollBar->GetSliderValue(kBarSlider) : 0;
  const int32_t end = std::min(first + layout->Lines, count);

  layout->Line = 0;
  layout->CharPos = 0;
  int32_t pending = -1;
  // An entry's text ends at its first NUL or at the end of the entry (one read from a save
  // file need not hold a NUL), so it is drawn from a copy that always ends in one.
  char text[kEntry + 1];
  std::string shown;  // what a line entry shows, without its markup
  for (int32_t i = first; i < end; ++i) {
    const uint8_t* entry = BacklogEntry(i);
    std::memcpy(text, entry, kEntry);
    text[kEntry] = 0;

    if (text[0] == '/' && text[1] == 0) {
      Box->NewLine(layout);
      if (pending >= 0) {
        tagVOICEICON& icon = VoiceIcons[pending];
        icon.Bottom = layout->PenY - layout->Descent - 8;
        DrawIconFrame(Box, icon, kIconPen);
        icon.State = 1;
        pending = -1;
      }
      continue;
    }

    if (text[0] == '%') {
      Box->BeginText(layout, layout->Line, text + 1);
      layout->MainColor = kSpeakerColor;
      // '#' after the name's NUL, with the whole reference inside the entry, marks a voice.
      const size_t nul = std::strlen(text);
      const bool voice = nul + 2 + kVoiceBytes <= kEntry && entry[nul + 1] == '#';
      pending = -1;
      if (voice && VoiceIconCount < kVoiceIconSlots) {
        pending = VoiceIconCount++;
        tagVOICEICON& icon = VoiceIcons[pending];
        icon = tagVOICEICON{};
        icon.Index = pending;
        icon.State = 0;
        icon.Voice = entry + nul + 2;
        icon.Left = layout->X + kIconIndent;
        icon.Right = kIconRight;
        icon.Top = layout->PenY - layout->Descent + 2;
      }
    } else {
      shown = ShownText(text);
      Box->BeginText(layout, layout->Line, shown.c_str());
      layout->MainColor = kLineColor;
      layout->PenX += kLineIndent;
    }
    Box->DrawLayoutText(nullptr, layout);
    Box->NewLine(layout);
  }
  layout->Text = nullptr;  // the copy goes now
  if (ScrollBar) ScrollBar->Draw();

  Box->TextColorIndex = 15;
  HoverVoiceIcon(PointerX, PointerY);
  Present();
}

bool TScnPlay::HoverVoiceIcon(int32_t x, int32_t y) {
  HoveredVoiceIcon = -1;
  if (!Box) return false;
  Box->SetHollowBrush();
  bool drawn = false;
  for (int32_t i = 0; i < VoiceIconCount && i < kVoiceIconSlots; ++i) {
    tagVOICEICON& icon = VoiceIcons[i];
    if ((icon.State == 1 || icon.State == 2) && icon.Left <= x && x < icon.Right && icon.Top <= y && y < icon.Bottom) {
      icon.State = 2;
      DrawIconFrame(Box, icon, kIconHoveredPen);
      HoveredVoiceIcon = icon.Index;
      drawn = true;
    } else if (icon.State == 2) {
      icon.State = 1;  // no longer hovered: drawn once in blue, then left alone
      DrawIconFrame(Box, icon, kIconPen);
      drawn = true;
    }
  }
  return drawn;
}

void TScnPlay::ReplayHoveredVoiceIcon() {
  if (HoveredVoiceIcon < 0 || HoveredVoiceIcon >= VoiceIconCount || HoveredVoiceIcon >= kVoiceIconSlots) return;
  const tagVOICEICON& icon = VoiceIcons[HoveredVoiceIcon];
  if (!icon.Voice) return;
  std::memcpy(VoiceRef, icon.Voice, kVoiceBytes);
  ReplayVoice();
}

void TScnPlay::CloseBacklog() {
  if (ScrollBar) ScrollBar->SetActive(false);
  ClearVoiceReference();
  if (Box && Msg) Box->DrawUnit(nullptr, Msg, 0, 0);

  BacklogOpen = false;
  SetSuspended(false);
  if (auto f = OnBacklogClose) f(this);
  WindowShown = true;
  if (auto f = OnWindowVisibleChange) f(true);
  NotifyWindowState();

  ClickQueued = false;
  MoveQueued = true;
  HandleMove();
  Dirty = true;
}

void TScnPlay::BacklogBarSelect(int32_t item) {
  if (!ScrollBar) return;
  const int32_t value = ScrollBar->GetSliderValue(kBarSlider);
  if (item == kBarDown) {
    ScrollBar->SetSliderValue(kBarSlider, value + 1);
    DrawBacklogPage();
  } else if (item == kBarUp) {
    ScrollBar->SetSliderValue(kBarSlider, value - 1);
    DrawBacklogPage();
  } else if (item == kBarClose) {
    CloseBacklog();
  }
}

void TScnPlay::LoadScrollBar(const std::string& name) {
  ScrollBar.reset();
  if (!Box) return;
  ScrollBar = MakeOwned<TMenuMan>(Box);
  if (DataArchive && DataArchive->Find(name)) {
    ScrollBar->Load(DataArchive->Path, DataArchive->Handle);  // the set's loader closes the handle
    DataArchive->Detach();
  }
  ScrollBar->OnSelect = [this](TMenuMan*, int32_t item) { BacklogBarSelect(item); };
}
