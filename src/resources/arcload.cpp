#include "resources/arcload.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kHeaderSize = 32;
constexpr uint32_t kVersion = 0x10000;
constexpr size_t kMaxPart = 127;  // bytes in a folder part or a file part of a name

// "ファイルが見つかりません:"
const char kNotFound[] = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";
// "ファイルが開けません:"
const char kCannotOpen[] = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1:";

uint8_t Fold(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

// The archive's own comparison: every byte folded, second bytes of two-byte characters included.
bool SameName(const uint8_t* stored, size_t storedLen, const std::string& part) {
  if (storedLen != part.size()) return false;
  for (size_t i = 0; i < storedLen; ++i)
    if (Fold(stored[i]) != Fold(uint8_t(part[i]))) return false;
  return true;
}

// One record of the index: [L][name, NUL-terminated before byte L][u32][u32].
// Returns false when the record does not lie wholly inside the index.
struct IndexRecord {
  const uint8_t* name;
  size_t nameLen;
  uint32_t first;   // file-table position, or data offset
  uint32_t second;  // file count, or entry size
  size_t next;      // where the next record begins
};

bool ReadRecord(const std::vector<uint8_t>& index, size_t at, IndexRecord& r) {
  platform::ByteReader in(index);
  uint8_t len = 0;
  if (!in.u8(at, len) || len == 0) return false;
  if (!in.has(at, size_t(len) + 8)) return false;
  if (!in.u32(at + len, r.first) || !in.u32(at + len + 4, r.second)) return false;
  r.name = index.data() + at + 1;
  r.nameLen = 0;
  while (r.nameLen + 1 < len && r.name[r.nameLen] != 0) ++r.nameLen;
  r.next = at + len + 8;
  return true;
}

}  // namespace

void SplitEntryName(const std::string& name, std::string& folder, std::string& file) {
  const size_t sep = platform::SjisFindLastOf(name, "\\:");
  if (sep == std::string::npos) {
    folder.clear();
    file = name;
    return;
  }
  folder = name.substr(0, sep);
  file = name.substr(sep + 1);
  // A doubled separator leaves a final backslash on the folder part; it is dropped.
  size_t lastReal = std::string::npos;
  for (size_t i = 0; i < folder.size(); ++i) {
    uint8_t c = uint8_t(folder[i]);
    if (platform::IsSjisLead(c) && i + 1 < folder.size()) {
      ++i;
      continue;
    }
    lastReal = i;
  }
  if (lastReal != std::string::npos && lastReal == folder.size() - 1 && folder.back() == '\\') folder.pop_back();
}

TArcLoad::TArcLoad(platform::MessageBoxes* messages) : Messages(messages) {}

// The entry handle belongs to the caller's protocol: the reader does not close it here.
TArcLoad::~TArcLoad() = default;

bool TArcLoad::Open(const std::string& path) {
  if (!platform::FileExists(path)) return false;
  Path = path;
  int fd = platform::OpenRead(path);
  if (fd < 0) return false;
  ArchiveDate = platform::FileDosDateTime(fd);
  int64_t fileSize = platform::FileSize(fd);
  bool ok = false;
  Index.clear();
  HasIndex = false;
  if (platform::ReadFile(fd, Header, kHeaderSize) == int(kHeaderSize) && Header[0] == 'A' && Header[1] == 'R' &&
      Header[2] == 'C' && Header[3] == 'G' && platform::GetU32(Header + 4) == kVersion) {
    uint32_t indexOffset = platform::GetU32(Header + 8);
    uint32_t indexSize = platform::GetU32(Header + 12);
    // The index must lie inside the file; it is then read whole.
    if (fileSize >= 0 && uint64_t(indexOffset) + indexSize <= uint64_t(fileSize) &&
        platform::SeekFile(fd, indexOffset) == int64_t(indexOffset)) {
      std::vector<uint8_t> block(indexSize);
      if (platform::ReadFile(fd, block.data(), indexSize) == int64_t(indexSize)) {
        Index = std::move(block);
        ArchiveSize = uint64_t(fileSize);
        HasIndex = true;
        ok = true;
      }
    }
  }
  platform::CloseFile(fd);
  Handle = -1;
  return ok;
}

bool TArcLoad::Find(const std::string& name) { return Lookup(name, true); }

int TArcLoad::IndexOf(const std::string& name) { return Lookup(name, false) ? EntryIndex : -1; }

int TArcLoad::Read(void* buffer, int count) {
  if (Handle < 0) return 0;
  return platform::ReadFile(Handle, buffer, count);
}

void TArcLoad::Close() {
  if (Handle >= 0) platform::CloseFile(Handle);
  Handle = -1;
}

void TArcLoad::Detach() {
  Handle = -1;
  EntrySize = 0;
  EntryOffset = 0;
}

bool TArcLoad::Lookup(const std::string& name, bool messages) {
  LastName = name;
  auto notFound = [&] {
    if (messages && Messages) Messages->ShowMessage(kNotFound + name);
    return false;
  };
  if (!HasIndex) return notFound();
  std::string folder, file;
  SplitEntryName(name, folder, file);
  if (folder.size() > kMaxPart || file.size() > kMaxPart) return notFound();

  const uint16_t folderCount = platform::GetU16(Header + 16);
  const uint32_t indexOffset = platform::GetU32(Header + 8);
  size_t at = 0;
  IndexRecord f{};
  bool folderFound = false;
  for (uint32_t k = 0; k < folderCount; ++k) {
    if (!ReadRecord(Index, at, f)) break;
    if (SameName(f.name, f.nameLen, folder)) {
      folderFound = true;
      break;
    }
    at = f.next;
  }
  if (!folderFound) return notFound();

  // The file table is given as a file offset; it must fall inside the index.
  if (f.first < indexOffset) return notFound();
  size_t pos = size_t(f.first - indexOffset);
  IndexRecord e{};
  uint32_t passed = 0;
  bool fileFound = false;
  for (; passed < f.second; ++passed) {
    if (pos >= Index.size() || !ReadRecord(Index, pos, e)) break;
    if (SameName(e.name, e.nameLen, file)) {
      fileFound = true;
      break;
    }
    pos = e.next;
  }
  // An entry whose bytes would run past the end of the archive is treated as missing.
  if (!fileFound || uint64_t(e.first) + e.second > ArchiveSize) return notFound();

  EntryIndex = int32_t(passed);
  EntryOffset = e.first;
  EntrySize = e.second;
  Handle = platform::OpenRead(Path);
  if (Handle < 0) {
    if (messages && Messages) Messages->ShowMessage(kCannotOpen + name);
    return false;
  }
  platform::SeekFile(Handle, EntryOffset);
  return true;
}
