// TArcLoad: the reader of one "ARCG" archive. The index stays in memory and the archive
// stays closed; a lookup opens a fresh handle positioned at the entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class MessageBoxes;
}

// Splits an entry name into its folder and file parts, at the last backslash or colon that
// is not the second byte of a two-byte character; no separator leaves the folder empty.
void SplitEntryName(const std::string& name, std::string& folder, std::string& file);

class TArcLoad {
 public:
  // Messages about missing entries and unopenable archives go to `messages` (none when null).
  explicit TArcLoad(platform::MessageBoxes* messages = nullptr);
  ~TArcLoad();
  TArcLoad(const TArcLoad&) = delete;
  TArcLoad& operator=(const TArcLoad&) = delete;

  bool Open(const std::string& path);
  bool Find(const std::string& name);     // with messages
  int IndexOf(const std::string& name);   // without messages; the index in the folder or -1
  int Read(void* buffer, int count);      // from the entry handle; 0 without one, -1 on error
  void Close();
  void Detach();

  std::string Path;         // archive path given to Open
  int Handle = -1;          // entry handle of the last successful lookup
  uint32_t EntrySize = 0;
  uint32_t EntryOffset = 0;
  uint8_t Header[32] = {};
  std::vector<uint8_t> Index;  // the whole index block; empty until Open succeeds
  std::string LastName;
  int32_t EntryIndex = 0;
  int32_t ArchiveDate = -1;  // DOS date and time of the archive file at Open

 private:
  bool Lookup(const std::string& name, bool messages);
  platform::MessageBoxes* Messages;
  bool HasIndex = false;
  uint64_t ArchiveSize = 0;  // bytes of the archive file at Open; every entry must lie inside
};
