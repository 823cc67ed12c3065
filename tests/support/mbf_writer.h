// Writes "MBF0" picture sets from picture records (see picture_writer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct MbfPicture {
  std::string name;
  std::vector<uint8_t> record;  // a whole "BM" or "BC" record
};

struct MbfOptions {
  std::optional<std::vector<uint8_t>> base;  // the base picture's record; sets flag bit 0
  std::string baseName = "base";
  std::optional<uint32_t> totalSize;        // written instead of the real size
  std::optional<int32_t> count;             // written instead of the number of pictures
};

std::vector<uint8_t> WriteMBF(const std::vector<MbfPicture>& pictures, const MbfOptions& options = {});

// Where WriteMBF put the name table and each record (offsets from the set's first byte).
struct MbfLayout {
  size_t nameTable = 32;
  std::vector<size_t> nameRecords;  // base name first when there is a base
  std::vector<size_t> records;      // base first when there is a base
};
MbfLayout LayoutOfMBF(const std::vector<MbfPicture>& pictures, const MbfOptions& options = {});

}  // namespace testsupport
