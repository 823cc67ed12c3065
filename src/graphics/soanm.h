// SOANM: one playing instance of one sequence of an animation file at a screen position.
// The compositor runs its frame program one step per frame tick (TDIBBox::StepAnim, in
// soanm.cpp beside the image, cell and hit-test drawing of animation files).
#pragma once

#include <cstdint>
#include <string>

class TBal;
struct tagANMFRAME;

class SOANM {
 public:
  // No file, name "0", position, sequence, frame and wait 0, nothing shown.
  SOANM();
  // Releases the reference to the animation file.
  ~SOANM();
  SOANM(const SOANM&) = delete;
  SOANM& operator=(const SOANM&) = delete;

  // Stores the file and adds a reference to it (none for a null file). Called once.
  void SetBal(TBal* bal);
  // Splits the name at its last "." into Before and After; without a "." After is the
  // whole name and Before is empty.
  void SetName(const std::string& name);

  TBal* Bal = nullptr;
  std::string FullName;
  std::string After;
  std::string Before;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Sequence = 0;
  int32_t Frame = 0;  // the next frame record to run; -1 stopped
  int32_t Wait = 0;   // ticks before the next record runs
  const tagANMFRAME* Shown = nullptr;  // the record whose picture is on the screen now
};
