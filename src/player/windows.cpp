// Message windows and their pages.
#include <cstring>

#include "player/scnplay.h"

tagWINPAGE* TScnPlay::AddWindowPage(tagTXTLAYOUT*) {
  const int32_t slot = State.WindowCount;
  if (slot < 0 || size_t(slot) >= SavedStateBlock::kWindowSlots) return nullptr;
  tagWINPAGE& page = State.Pages[slot];
  page = tagWINPAGE{};
  page.LayoutIndex = -1;  // no compositor layout yet
  page.WritePos = 0;
  page.Slot = int16_t(slot);
  State.WindowCount = slot + 1;
  return &page;
}

void TScnPlay::OpenWindowPage(tagTXTLAYOUT*) {}
void TScnPlay::DoLayoutRecord(const std::string&) { ClearVoiceReference(); }
void TScnPlay::BeginWindowText(tagWINPAGE* page) {
  page->Flags = (page->Flags & ~tagWINPAGE::kPageEnded) | tagWINPAGE::kDrawn;
  page->RecordCount = 0;
  page->WritePos = 0;
}
void TScnPlay::RedrawWindows() {}
void TScnPlay::HideWindows() {}
void TScnPlay::WindowFade() {}
int32_t TScnPlay::LayoutIndexByName(const std::string&) const { return -1; }

// Appends a whole record to the page buffer; a record that does not fit is not kept.
bool TScnPlay::AppendPageRecord(tagWINPAGE* page, const ScenarioRecord& r) {
  const size_t pos = page->WritePos;
  if (pos > tagWINPAGE::kBufferSize || r.Size() > tagWINPAGE::kBufferSize - pos) return false;
  std::memcpy(page->Buffer + pos, r.Data(), r.Size());
  page->WritePos = uint32_t(pos + r.Size());
  ++page->RecordCount;
  return true;
}
