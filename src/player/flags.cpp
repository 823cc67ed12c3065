// Flags, registers and their name tables.
#include <cstring>

#include "player/scnplay.h"

void TScnPlay::ClearFlagsAndRegisters() {
  std::memset(Flags, 0, sizeof Flags);
  std::memset(Registers, 0, sizeof Registers);
}

// [length]['F'][sign][i16 index]: '-' clears the flag, any other sign sets it.
// An index outside the table changes nothing.
void TScnPlay::DoFlagRecord(const ScenarioRecord& r) {
  uint8_t sign = 0;
  int16_t index = 0;
  if (!r.U8(2, sign) || !r.S16(3, index)) return;
  if (index < 0 || size_t(index) >= kFlagCount) return;
  Flags[index] = sign == '-' ? 0 : 1;
  if (auto f = OnFlagChange) f(index);
}

// [length]['R'][operator][i16 index][i16 value]: '+', '-' or '='; arithmetic wraps at 16 bits.
// An unknown operator leaves the register as it is; an index outside the table changes nothing.
void TScnPlay::DoRegisterRecord(const ScenarioRecord& r) {
  uint8_t op = 0;
  int16_t index = 0, value = 0;
  if (!r.U8(2, op) || !r.S16(3, index) || !r.S16(5, value)) return;
  if (index < 0 || size_t(index) >= kRegisterCount) return;
  int16_t& reg = Registers[index];
  switch (op) {
    case '+':
      reg = int16_t(uint16_t(reg) + uint16_t(value));
      break;
    case '-':
      reg = int16_t(uint16_t(reg) - uint16_t(value));
      break;
    case '=':
      reg = value;
      break;
    default:
      break;
  }
  if (auto f = OnRegisterChange) f(index);
}

// The name tables are kept as read; nothing in the player looks into them.
void TScnPlay::LoadFlagTables() {
  if (!ScenarioArchive) return;
  struct Table {
    const char* name;
    std::vector<uint8_t>* image;
    bool* loaded;
  };
  const Table tables[] = {{"FlgTbl", &FlagNames, &FlagNamesLoaded}, {"RegTbl", &RegisterNames, &RegisterNamesLoaded}};
  for (const Table& t : tables) {
    if (*t.loaded) continue;
    std::vector<uint8_t> data;
    int32_t index = 0;
    if (!ReadScenarioEntry(t.name, data, index)) continue;
    *t.image = std::move(data);
    *t.loaded = true;
  }
}
