// TMBF: a picture set ("MBF0"): named pictures, each a picture record with its own screen
// position, optionally preceded by a base picture. Sets of 0x480000 bytes or more are loaded on
// demand, holding at most four such pictures in the cache at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/dibunit.h"

struct tagUNITCASH {
  std::unique_ptr<TDIBUnit> Picture;  // null while an on-demand picture is not in the cache
  int32_t Index = 0;
  int64_t FileOffset = 0;  // of the picture record in the set's file (the archive for a set inside one)
  std::string Name;
  // An on-demand picture that left the cache. Callers may hold a picture for as long as the set
  // lives (a menu keeps its items' pictures), so an evicted unit is parked here instead of freed and
  // comes back without a reload when the entry is fetched again. At most one unit per entry ever
  // exists, so a set never holds more than it would loaded whole.
  std::unique_ptr<TDIBUnit> Evicted;
};

class TMBF {
 public:
  TMBF();
  ~TMBF();
  TMBF(const TMBF&) = delete;
  TMBF& operator=(const TMBF&) = delete;

  // Reads the set at the handle's position and closes the handle on every path.
  void Load(const std::string& path, int handle);
  int Count() const { return int(Entries.size()); }
  TDIBUnit* PictureAt(int i);                    // null when i is out of range
  TDIBUnit* FindPicture(const std::string& name);  // exact bytes; null when none

  std::vector<std::unique_ptr<tagUNITCASH>> Entries;
  std::unique_ptr<TDIBUnit> Base;
  std::string Name;
  std::string Path;
  int32_t CacheCount = 0;
  int32_t CacheSlots[4] = {-1, -1, -1, -1};
  uint8_t OnDemand = 0;
  int32_t Threshold = 0x480000;

 private:
  TDIBUnit* Fetch(int i);
};
