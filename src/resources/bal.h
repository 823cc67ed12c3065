// TBal: one "BAL0" animation file: its animation table and its bitmap library, with the
// cell and sequence names kept for lookups by name. Reference counted: every playing
// instance holds a reference, and the file frees itself when the last one goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/dbl.h"
#include "resources/tanmr.h"

// Compares two Shift-JIS names as the user's locale does without regard to case: ASCII
// and full-width Latin letters fold, every other character must be equal.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

class TBal {
 public:
  TBal();
  // Frees the table and the library whatever the reference count.
  ~TBal();
  TBal(const TBal&) = delete;
  TBal& operator=(const TBal&) = delete;

  void AddRef() { ++RefCount; }
  // Drops one reference; the object deletes itself when none is left, so it must have
  // been made with new.
  void Release();

  // Reads the animation file at the handle's position and closes the handle on every
  // path. False only when the file header is not "BAL0"; a table or library that cannot
  // be read keeps what it held.
  bool Load(int handle);

  int IndexOfCell(const std::string& name) const;      // first match or -1
  int IndexOfSequence(const std::string& name) const;  // first match or -1

  std::vector<std::string> CellNames;
  std::vector<std::string> SequenceNames;
  int32_t CellCount = 0;
  int32_t SequenceCount = 0;
  std::string Name;  // given by the compositor when it lists the file ("CURSOR")
  int32_t RefCount = 1;
  std::unique_ptr<TDBL> Dbl;
  std::unique_ptr<TAnm> Anm;
};
