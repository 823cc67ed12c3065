// The seen tables and the read marks.
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"

// The byte stored for an entry: its index plus the bytes of its name taken as signed,
// low 8 bits, or bits 8-15 when those are 0.
uint8_t TScnPlay::SeenCheckByte(const std::string& name, int32_t index) {
  uint32_t sum = uint32_t(index);
  for (char c : name) sum += uint32_t(int32_t(int8_t(c)));
  const uint8_t low = uint8_t(sum);
  return low ? low : uint8_t(sum >> 8);
}

// Entries beyond the table have no room in it: they are not marked and never count as seen.
void TScnPlay::MarkScenarioSeen(const std::string& name, int32_t index) {
  if (index < 0 || size_t(index) >= kScenarioSeenSize) return;
  ScenarioSeenTable[index] = SeenCheckByte(name, index);
}

int32_t TScnPlay::ScenarioIndex(const std::string& name) {
  if (!ScenarioArchive) return -1;
  const int index = ScenarioArchive->IndexOf(name);
  if (index >= 0) ScenarioArchive->Close();
  return index;
}

bool TScnPlay::IsScenarioSeen(const std::string& name) {
  const int32_t index = ScenarioIndex(name);
  if (index < 0 || size_t(index) >= kScenarioSeenSize) return false;
  return ScenarioSeenTable[index] == SeenCheckByte(name, index);
}

// The folder is not tested: the gallery asks about its own entries only.
bool TScnPlay::IsCgSeen(const std::string& name) {
  if (!PictureArchive) return false;
  const int index = PictureArchive->IndexOf(name);
  if (index < 0) return false;
  PictureArchive->Close();
  if (size_t(index) >= kCgSeenSize) return false;
  return CgSeenTable[index] == SeenCheckByte(SjisUpperCase(name), index);
}

// Items are only ever disabled here, never enabled again.
void TScnPlay::DisableUnseenCgItems() {
  if (!ScriptMenu) return;
  for (int32_t i = 0; i < ScriptMenu->ItemCount(); ++i)
    if (!IsCgSeen(ScriptMenu->GetItemName(i))) ScriptMenu->SetItemEnabled(i, false);
}

void TScnPlay::DisableUnseenScenarioItems() {
  if (!ScriptMenu) return;
  for (int32_t i = 0; i < ScriptMenu->ItemCount(); ++i)
    if (!IsScenarioSeen(ScriptMenu->GetItemName(i))) ScriptMenu->SetItemEnabled(i, false);
}

// A text id below 65536 tests and sets its read mark; an unread text stops a skip that
// covers read text only.
void TScnPlay::MarkTextId(uint32_t id) {
  if ((id >> 3) >= kReadMarkSize) return;
  TextRead = IsTextIdRead(id);
  if (!TextRead && SkipReadOnly && StartupLatch) SetSkip(false);
  ReadMarks[id >> 3] |= uint8_t(1u << (id & 7));
}

bool TScnPlay::IsTextIdRead(uint32_t id) const {
  return (id >> 3) < kReadMarkSize && (ReadMarks[id >> 3] & (1u << (id & 7))) != 0;
}
