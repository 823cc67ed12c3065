// Optical discs, standing in for the drive letters the game searched from A to Z: the roots of
// the mounted optical media, in a fixed order. Behind an interface so that tests give folders.
#pragma once

#include <string>
#include <vector>

namespace platform {

class OpticalDrives {
 public:
  virtual ~OpticalDrives() = default;
  // Roots of the discs now mounted, each ending in a slash, in search order (Shift-JIS).
  virtual std::vector<std::string> Roots() = 0;
};

// Mounted optical media from a mountinfo table (iso9660 or udf file systems, or sources /dev/sr*),
// sorted by mount point.
class MountedOpticalDrives : public OpticalDrives {
 public:
  explicit MountedOpticalDrives(std::string mountInfoPath = "/proc/self/mountinfo")
      : path_(std::move(mountInfoPath)) {}
  std::vector<std::string> Roots() override;

  // The optical mount points of the text of a mountinfo table (UTF-8, unsorted).
  static std::vector<std::string> ParseMountInfo(const std::string& text);

 private:
  std::string path_;
};

}  // namespace platform
