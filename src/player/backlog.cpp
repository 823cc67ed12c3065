// The backlog ring of text lines.
#include <cstring>

#include "platform/bytes.h"
#include "platform/sjis.h"
#include "player/scnplay.h"

void TScnPlay::AppendBacklogText(const ScenarioRecord&) {}
void TScnPlay::AppendBacklogSeparator() {}
void TScnPlay::ClearBacklog() {
  std::memset(Backlog.get(), 0, kBacklogSize);
  BacklogWrite = 0;
  BacklogCount = 0;
}

// '%', "【" + name + "】", a NUL, then '#' and the current voice reference, or a second NUL.
// The name is cut at a character so that the entry keeps its 64 bytes.
void TScnPlay::AddBacklogSpeaker(const std::string& name) {
  if (OnCallReturn) return;
  constexpr size_t kEntry = kBacklogSize / 256;
  constexpr size_t kVoiceBytes = 20;
  const bool voice = platform::GetS32(VoiceRef + 16) != 0;
  const size_t limit = voice ? 37 : 57;
  size_t n = 0;
  while (n < name.size()) {
    const size_t width = platform::IsSjisLead(uint8_t(name[n])) && n + 1 < name.size() ? 2 : 1;
    if (n + width > limit) break;
    n += width;
  }
  uint8_t* e = Backlog.get() + (uint32_t(BacklogWrite) % 256) * kEntry;
  std::memset(e, 0, kEntry);
  size_t at = 0;
  e[at++] = '%';
  e[at++] = 0x81, e[at++] = 0x79;  // 【
  std::memcpy(e + at, name.data(), n);
  at += n;
  e[at++] = 0x81, e[at++] = 0x7a;  // 】
  e[at++] = 0;
  if (voice) {
    e[at++] = '#';
    std::memcpy(e + at, VoiceRef, kVoiceBytes);
  }
  ++BacklogWrite;
  if (BacklogCount < 256) ++BacklogCount;
}

// The backlog view is still to come; while it cannot open, nothing reaches these.
void TScnPlay::CloseBacklog() {}
void TScnPlay::DrawBacklogPage() {}
bool TScnPlay::HoverVoiceIcon(int32_t, int32_t) { return false; }
void TScnPlay::ReplayHoveredVoiceIcon() {}
