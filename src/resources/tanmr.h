// TAnm: the "ANM" animation table of an animation file: named cells (arrangements of
// library images at offsets) and named sequences of 16-byte frame records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame: operation, argument and ticks, then five words that are kept but not read.
struct tagANMFRAME {
  uint16_t Operation = 0;
  uint16_t Argument = 0;
  uint16_t Ticks = 0;
  uint16_t Unused[5] = {};
};

// One part of a cell: an image of the library drawn at an offset from the cell's position.
struct tagANMPART {
  uint16_t Image = 0;
  uint16_t Unused = 0;
  int16_t X = 0;
  int16_t Y = 0;
};

struct tagANMSEQUENCE {
  std::string Name;  // at most 28 bytes from the file
  std::vector<tagANMFRAME> Frames;
};

struct tagANMCELL {
  std::string Name;  // at most 28 bytes (12 below version 4) from the file
  std::vector<tagANMPART> Parts;
};

class TAnm {
 public:
  TAnm();
  ~TAnm();
  TAnm(const TAnm&) = delete;
  TAnm& operator=(const TAnm&) = delete;

  // Reads the table at the handle's position; never closes the handle. False for a wrong
  // magic or a table that runs past the end of the file: the table then keeps what it held.
  bool Load(int handle);

  int SequenceCount() const { return int(Sequences.size()); }
  int CellCount() const { return int(Cells.size()); }
  const char* SequenceName(int i) const;  // null when i is out of range
  const char* CellName(int i) const;
  int FrameCount(int sequence) const;  // 0 when out of range
  int PartCount(int cell) const;
  const tagANMFRAME* GetFrame(int sequence, int frame) const;  // null when out of range
  const tagANMPART* GetCellPart(int cell, int part) const;

  int32_t Version = -1;  // digit of the table read last; -1 before any
  std::vector<tagANMSEQUENCE> Sequences;
  std::vector<tagANMCELL> Cells;
};
