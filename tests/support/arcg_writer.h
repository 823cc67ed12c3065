// Builds "ARCG" archives in memory: a header, the entries' bytes, then the index with the folder
// records followed by each folder's file table. The layout of what was written is reported so that
// tests can damage particular fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ArcgEntry {
  std::string folder;  // "" for bare names
  std::string name;
  std::vector<uint8_t> bytes;
};

struct ArcgOptions {
  std::string magic = "ARCG";
  uint32_t version = 0x10000;
  std::optional<uint16_t> folderCount;  // written instead of the real count
  int64_t indexSizeDelta = 0;           // added to the real index size in the header
  uint8_t nameSlack = 0;                // extra bytes between each name's NUL and its numbers
};

// File offsets of what BuildArcg wrote.
struct ArcgLayout {
  uint32_t indexOffset = 0;
  uint32_t indexSize = 0;
  std::vector<size_t> folderRecords;             // one per folder, in index order
  std::vector<std::vector<size_t>> fileRecords;  // per folder, one per file
  std::vector<uint32_t> dataOffsets;             // one per entry, in the order given
};

// An entry under its full name ("folder\\name" or a bare name), split as the archive reader
// splits the names it looks up.
ArcgEntry EntryNamed(const std::string& fullName, std::vector<uint8_t> bytes);

// Folders appear in the index in the order of their first entry; files keep the order given.
std::vector<uint8_t> BuildArcg(const std::vector<ArcgEntry>& entries, const ArcgOptions& options = {},
                               ArcgLayout* layout = nullptr);

// Offset of the u32 pair (first number) of the index record at `record`.
size_t RecordNumbers(const std::vector<uint8_t>& archive, size_t record);

// Writes bytes to a file on disk; false when it cannot.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Bytes(const std::string& text);

}  // namespace testsupport
