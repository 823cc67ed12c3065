#include "resources/bal.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kAnmOffsetAt = 8;
constexpr size_t kDb0OffsetAt = 16;
static_assert(kDb0OffsetAt + 4 <= kHeaderSize);


// One character folded to lower case: ASCII letters, and the full-width letters
// Ａ-Ｚ (0x8260-0x8279) to ａ-ｚ (0x8281-0x829A).
uint16_t FoldCharacter(uint16_t c) {
  if (c >= 'A' && c <= 'Z') return uint16_t(c + 0x20);
  if (c >= 0x8260 && c <= 0x8279) return uint16_t(c + 0x21);
  return c;
}

// Reads the character at i (one or two bytes) and advances i.
uint16_t NextCharacter(const std::string& s, size_t& i) {
  uint8_t c = uint8_t(s[i++]);
  if (platform::IsSjisLead(c) && i < s.size()) return uint16_t((c << 8) | uint8_t(s[i++]));
  return c;
}

}  // namespace

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (FoldCharacter(NextCharacter(a, i)) != FoldCharacter(NextCharacter(b, j))) return false;
  return i == a.size() && j == b.size();
}

TBal::TBal() : Dbl(std::make_unique<TDBL>()), Anm(std::make_unique<TAnm>()) {}

TBal::~TBal() = default;

void TBal::Release() {
  if (--RefCount <= 0) delete this;
}

bool TBal::Load(int handle) {
  const int64_t start = platform::TellFile(handle);
  uint8_t header[kHeaderSize];
  if (start < 0 || platform::ReadFile(handle, header, kHeaderSize) != int(kHeaderSize) ||
      std::memcmp(header, "BAL0", 4) != 0) {
    platform::CloseFile(handle);
    return false;
  }
  // A part that cannot be read keeps what it held: a new table its default sequence and cell,
  // a new library stays empty.
  if (platform::SeekFile(handle, start + platform::GetU32(header + kAnmOffsetAt)) >= 0) Anm->Load(handle);
  if (platform::SeekFile(handle, start + platform::GetU32(header + kDb0OffsetAt)) >= 0) Dbl->Load(handle);
  platform::CloseFile(handle);

  CellCount = Anm->CellCount();
  SequenceCount = Anm->SequenceCount();
  CellNames.clear();
  SequenceNames.clear();
  for (int i = 0; i < CellCount; ++i) CellNames.emplace_back(Anm->CellName(i));
  for (int i = 0; i < SequenceCount; ++i) SequenceNames.emplace_back(Anm->SequenceName(i));
  return true;
}

int TBal::IndexOfCell(const std::string& name) const {
  for (size_t i = 0; i < CellNames.size(); ++i)
    if (SameTextIgnoringCase(CellNames[i], name)) return int(i);
  return -1;
}

int TBal::IndexOfSequence(const std::string& name) const {
  for (size_t i = 0; i < SequenceNames.size(); ++i)
    if (SameTextIgnoringCase(SequenceNames[i], name)) return int(i);
  return -1;
}
