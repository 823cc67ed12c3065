// The backlog: the ring of the lines, page ends and speaker names the scenario showed, and
// the view that shows it page by page with its scroll bar and voice icons.
//
// The ring's entries are written to save files raw, so their forms are a file format:
//   text line  the text, inline codes included, NUL-padded; byte 63 is always 0
//   page end   "/" and NUL bytes
//   speaker    '%' "【" name "】" NUL, then '#' and the 20-byte voice reference, or a second NUL
#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/sjis.h"
#include "player/scnplay.h"

namespace {

constexpr size_t kEntry = TScnPlay::kBacklogEntrySize;
constexpr size_t kVoiceBytes = 20;   // the part of a voice reference an entry keeps
constexpr size_t kPackOffset = 16;   // the reference's pack-offset word
constexpr size_t kLineBytes = 63;    // text of a line entry
constexpr size_t kNameBytes = 57;    // name of a speaker entry without a voice
constexpr size_t kVoicedNameBytes = 37;  // ... with one

// "【" and "】"
constexpr uint8_t kOpenBracket[2] = {0x81, 0x79};
constexpr uint8_t kCloseBracket[2] = {0x81, 0x7A};

// The length of the longest head of `text` (up to its first NUL) that fits in `limit` bytes
// without splitting a two-byte character.
size_t FittingLength(const std::string& text, size_t limit) {
  size_t n = 0;
  while (n < text.size() && text[n] != 0) {
    const size_t width = platform::IsSjisLead(uint8_t(text[n])) ? 2 : 1;
    if (n + width > limit || (width == 2 && (n + 1 >= text.size() || text[n + 1] == 0))) break;
    n += width;
  }
  return n;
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

// The backlog view is still to come; while it cannot open, nothing reaches these.
void TScnPlay::CloseBacklog() {}
void TScnPlay::DrawBacklogPage() {}
bool TScnPlay::HoverVoiceIcon(int32_t, int32_t) { return false; }
void TScnPlay::ReplayHoveredVoiceIcon() {}
