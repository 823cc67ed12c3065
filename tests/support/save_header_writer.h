// Writes the part of a save file that the save/load screen reads: the 392-byte header (magic,
// title, preview records, text palette) and the 160x120 thumbnail after it. Every field can be
// set wrong on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SavePreviewRecord {
  SavePreviewRecord(std::string t, uint8_t c = 9, std::optional<uint8_t> l = {})
      : text(std::move(t)), code(c), length(l) {}
  std::string text;               // Shift-JIS
  uint8_t code = 9;               // 9 a text line, '%' a speaker name
  std::optional<uint8_t> length;  // written instead of text length + 3; the record still takes that room
};

struct SaveHeaderSpec {
  std::string magic = "ZRL1";
  std::string title;  // Shift-JIS, cut to 63 bytes
  std::vector<SavePreviewRecord> previews;
  std::optional<uint8_t> count;  // written instead of the number of records
  uint32_t thumbnailRgb = 0x336699;
  std::optional<size_t> size;    // the file is cut (or zero-padded) to this many bytes
};

// Header and thumbnail, 392 + 57600 bytes unless `size` says otherwise.
std::vector<uint8_t> WriteSaveHeader(const SaveHeaderSpec& spec);

}  // namespace testsupport
