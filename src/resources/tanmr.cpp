/*
 * Reads an animation table from an open handle into cells and sequences, and answers lookups by
 * index. A new object already holds a small default table; a successful load puts a complete new
 * one in its place, and a failed load changes nothing in the object. The lookups check their
 * indices and give null or 0 for a bad one. The pointers they return lead into the lists, so they
 * do not survive a successful load.
 */
#include "resources/tanmr.h"

#include <cstdio>
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

using platform::GetS16;
using platform::GetU16;

constexpr size_t kHeadSize = 12;       // magic, version digit, counts
constexpr size_t kCellHeadV4 = 32;     // two words, then a 28-byte name
constexpr size_t kCellHeadOld = 16;    // two words, then a 12-byte name
constexpr size_t kSequenceHead = 32;   // two words, then a 28-byte name
constexpr size_t kPartSize = 8;
constexpr size_t kFrameSize = 16;
constexpr size_t kNameAt = 4;
static_assert(kCellHeadV4 - kNameAt == 28 && kCellHeadOld - kNameAt == 12 && kSequenceHead - kNameAt == 28);
static_assert(kPartSize == 4 * sizeof(uint16_t) && kFrameSize == 8 * sizeof(uint16_t));

// A short read is a table that runs past the end of the file.
using platform::ReadExact;

}  // namespace

// Index 0 is valid before any load: there is one sequence, Untitled0, with a single frame of 1
// tick, and one cell, named 0, without parts.
TAnm::TAnm() {
  char name[32];
  tagANMSEQUENCE sequence;
  std::snprintf(name, sizeof name, "Untitled%d", 0);
  sequence.Name = name;
  tagANMFRAME frame;
  frame.Ticks = 1;
  frame.Unused[0] = 4096;
  frame.Unused[1] = 4096;
  sequence.Frames.push_back(frame);
  Sequences.push_back(std::move(sequence));

  tagANMCELL cell;
  std::snprintf(name, sizeof name, "%d", 0);
  cell.Name = name;
  Cells.push_back(std::move(cell));
}

TAnm::~TAnm() = default;

// Cells come before sequences in the file, although the header gives the sequence count first.
bool TAnm::Load(int handle) {
  uint8_t head[kHeadSize];
  if (!ReadExact(handle, head, 8) || std::memcmp(head, "ANM", 3) != 0) return false;
  // The digit is ASCII: '7' gives 7, which is what Version keeps, while the layout is held at 4.
  const int32_t version = int32_t(head[3]) - 0x30;
  // Digits above 4 read as version 4, below 0 as version 0.
  const int layout = version > 4 ? 4 : (version < 0 ? 0 : version);
  const int sequenceCount = GetU16(head + 6);
  if (!ReadExact(handle, head + 8, 4)) return false;
  const int cellCount = GetU16(head + 10);

  // Everything is read into new lists first, so that a short file leaves the old table.
  std::vector<tagANMCELL> cells;
  // Shared by both loops; with 16-bit counts it needs at most 65535 x 16 bytes.
  std::vector<uint8_t> buffer;
  const size_t cellHead = layout >= 4 ? kCellHeadV4 : kCellHeadOld;
  cells.reserve(size_t(cellCount));
  for (int c = 0; c < cellCount; ++c) {
    uint8_t h[kCellHeadV4];
    if (!ReadExact(handle, h, cellHead)) return false;
    tagANMCELL cell;
    cell.Name = platform::FieldString(h + kNameAt, cellHead - kNameAt);
    const size_t parts = GetU16(h + 2);
    buffer.resize(parts * kPartSize);
    if (!ReadExact(handle, buffer.data(), buffer.size())) return false;
    cell.Parts.resize(parts);
    for (size_t i = 0; i < parts; ++i) {
      const uint8_t* p = buffer.data() + i * kPartSize;
      tagANMPART& part = cell.Parts[i];
      // Versions 0 and 1 keep the image index in the high byte of the first word.
      part.Image = layout <= 1 ? uint16_t(GetU16(p) >> 8) : GetU16(p);
      part.Unused = GetU16(p + 2);
      // Offsets are signed, so a part can lie left of or above the cell's position: 0xFFF0 is -16.
      part.X = GetS16(p + 4);
      part.Y = GetS16(p + 6);
    }
    cells.push_back(std::move(cell));
  }

  std::vector<tagANMSEQUENCE> sequences;
  sequences.reserve(size_t(sequenceCount));
  for (int s = 0; s < sequenceCount; ++s) {
    uint8_t h[kSequenceHead];
    if (!ReadExact(handle, h, kSequenceHead)) return false;
    tagANMSEQUENCE sequence;
    sequence.Name = platform::FieldString(h + kNameAt, kSequenceHead - kNameAt);
    const size_t frames = GetU16(h + 2);
    buffer.resize(frames * kFrameSize);
    if (!ReadExact(handle, buffer.data(), buffer.size())) return false;
    sequence.Frames.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
      const uint8_t* p = buffer.data() + i * kFrameSize;
      tagANMFRAME& frame = sequence.Frames[i];
      // A record takes 16 bytes in both layouts. The bytes 02 05 0A 00 give operation 2, argument
      // 5 and 10 ticks in the old one, but operation 0x0502 and argument 10 from version 3 on.
      if (layout >= 3) {
        frame.Operation = GetU16(p);
        frame.Argument = GetU16(p + 2);
        frame.Ticks = GetU16(p + 4);
        for (int w = 0; w < 5; ++w) frame.Unused[w] = GetU16(p + 6 + 2 * w);
      } else {
        // Operation and argument as bytes, then the third to sixth words; the rest is 0.
        frame.Operation = p[0];
        frame.Argument = p[1];
        frame.Ticks = GetU16(p + 2);
        for (int w = 0; w < 3; ++w) frame.Unused[w] = GetU16(p + 4 + 2 * w);
      }
    }
    sequences.push_back(std::move(sequence));
  }

  // No read is left to fail here, so version, cells and sequences change together.
  Version = version;
  Cells = std::move(cells);
  Sequences = std::move(sequences);
  return true;
}

const char* TAnm::SequenceName(int i) const {
  return i >= 0 && i < SequenceCount() ? Sequences[size_t(i)].Name.c_str() : nullptr;
}

const char* TAnm::CellName(int i) const {
  return i >= 0 && i < CellCount() ? Cells[size_t(i)].Name.c_str() : nullptr;
}

int TAnm::FrameCount(int sequence) const {
  return sequence >= 0 && sequence < SequenceCount() ? int(Sequences[size_t(sequence)].Frames.size()) : 0;
}

int TAnm::PartCount(int cell) const {
  return cell >= 0 && cell < CellCount() ? int(Cells[size_t(cell)].Parts.size()) : 0;
}

// FrameCount gives 0 for a bad sequence, so this one test refuses both bad indices before either
// list is touched.
const tagANMFRAME* TAnm::GetFrame(int sequence, int frame) const {
  if (frame < 0 || frame >= FrameCount(sequence)) return nullptr;
  return &Sequences[size_t(sequence)].Frames[size_t(frame)];
}

// A cell without parts, such as the initial one, gives null for every part index.
const tagANMPART* TAnm::GetCellPart(int cell, int part) const {
  if (part < 0 || part >= PartCount(cell)) return nullptr;
  return &Cells[size_t(cell)].Parts[size_t(part)];
}
