// Optical drives that are plain folders: `roots` in search order, each ending in a slash.
#pragma once

#include <string>
#include <vector>

#include "platform/optical.h"

class FakeOpticalDrives : public platform::OpticalDrives {
 public:
  std::vector<std::string> Roots() override {
    ++queries;
    return roots;
  }
  std::vector<std::string> roots;
  int queries = 0;  // how often the drives were looked at
};
