#include "resources/mbf.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"

namespace {
constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordHeaderSize = 14;
}  // namespace

TMBF::TMBF() = default;
TMBF::~TMBF() = default;

void TMBF::Load(const std::string& path, int handle) {
  Path = path;
  const int64_t start = platform::TellFile(handle);
  for (int32_t& s : CacheSlots) s = -1;
  uint8_t header[kHeaderSize] = {};
  if (start < 0) {
    platform::CloseFile(handle);
    return;
  }
  platform::ReadFile(handle, header, kHeaderSize);
  if (std::memcmp(header, "MBF0", 4) != 0) {
    platform::CloseFile(handle);
    return;
  }
  if (platform::GetU32(header + 16) >= uint32_t(Threshold)) OnDemand = 1;
  Entries.clear();
  Base.reset();

  const int32_t count = platform::GetS32(header + 4);
  const int32_t headerSize = platform::GetS32(header + 8);
  const uint32_t flags = platform::GetU32(header + 12);
  const int64_t fileSize = platform::FileSize(handle);
  const int64_t left = fileSize > start + int64_t(kHeaderSize) ? fileSize - start - int64_t(kHeaderSize) : 0;

  // The name table: headerSize - 32 bytes, no more than the file holds.
  std::vector<uint8_t> names;
  if (headerSize > int32_t(kHeaderSize)) {
    names.resize(size_t(std::min<int64_t>(headerSize - int64_t(kHeaderSize), left)));
    int got = platform::ReadFile(handle, names.data(), int64_t(names.size()));
    names.resize(got > 0 ? size_t(got) : 0);
  }
  // The records follow the header as its size gives it (even a size below 32).
  platform::SeekFile(handle, start + std::max<int64_t>(headerSize, 0));

  // Names advance by each record's length; a record that is not at least one byte long, or that
  // runs past the table, ends the names, and the pictures after it have none.
  size_t at = 0;
  bool namesOk = true;
  auto nextName = [&]() -> std::string {
    if (!namesOk || at >= names.size()) {
      namesOk = false;
      return std::string();
    }
    const int len = int8_t(names[at]);
    if (len < 1 || size_t(len) > names.size() - at) {
      namesOk = false;
      return std::string();
    }
    std::string name;
    for (size_t k = at + 2; k < at + size_t(len) && names[k] != 0; ++k) name.push_back(char(names[k]));
    at += size_t(len);
    return name;
  };

  if (flags & 1) {
    Base = std::make_unique<TDIBUnit>();
    Base->LoadFromHandle(handle);
    nextName();  // the base picture's name is not kept
  }
  for (int32_t i = 0; i < count; ++i) {
    const int64_t offset = platform::TellFile(handle);
    // Every record has at least its file header: a set that claims more pictures than its file
    // can hold ends at the last one there is room for.
    if (offset < 0 || fileSize - offset < int64_t(kRecordHeaderSize)) break;
    auto entry = std::make_unique<tagUNITCASH>();
    entry->Index = i;
    entry->FileOffset = offset;
    entry->Name = nextName();
    if (OnDemand) {
      uint8_t rec[kRecordHeaderSize];
      platform::ReadFile(handle, rec, kRecordHeaderSize);
      const uint32_t recordSize = platform::GetU32(rec + 2);
      // Records are skipped by their size field; one shorter than its own header is damaged.
      if (recordSize < kRecordHeaderSize) {
        Entries.push_back(std::move(entry));
        break;
      }
      platform::SeekFile(handle, offset + int64_t(recordSize));
    } else {
      entry->Picture = std::make_unique<TDIBUnit>();
      entry->Picture->LoadFromHandle(handle);
      entry->Picture->Name = entry->Name;
      // A record whose size field sends the position back (or nowhere) is damaged: the next
      // record could not be found, so the set ends with this one.
      if (platform::TellFile(handle) < offset + int64_t(kRecordHeaderSize)) {
        Entries.push_back(std::move(entry));
        break;
      }
    }
    Entries.push_back(std::move(entry));
  }
  platform::CloseFile(handle);
  CacheCount = 0;
}

TDIBUnit* TMBF::PictureAt(int i) {
  if (i < 0 || i >= Count()) return nullptr;
  return Fetch(i);
}

TDIBUnit* TMBF::FindPicture(const std::string& name) {
  for (int i = 0; i < Count(); ++i)
    if (Entries[size_t(i)]->Name == name) return Fetch(i);
  return nullptr;
}

TDIBUnit* TMBF::Fetch(int i) {
  tagUNITCASH& e = *Entries[size_t(i)];
  if (!OnDemand) return e.Picture.get();
  if (e.Picture) {
    for (int k = 0; k < 4; ++k)
      if (CacheSlots[k] == i) {
        std::swap(CacheSlots[0], CacheSlots[k]);
        break;
      }
    return e.Picture.get();
  }
  if (e.Evicted) {
    e.Picture = std::move(e.Evicted);
  } else {
    e.Picture = std::make_unique<TDIBUnit>();
    int fd = platform::OpenRead(Path);
    if (fd >= 0) {
      if (platform::SeekFile(fd, e.FileOffset) == e.FileOffset)
        e.Picture->LoadFromHandleAndClose(fd);
      else
        platform::CloseFile(fd);
    }
    e.Picture->Name = e.Name;
  }
  if (CacheCount == 4) {
    tagUNITCASH& out = *Entries[size_t(CacheSlots[3])];
    out.Evicted = std::move(out.Picture);
    CacheSlots[3] = i;
  } else {
    CacheSlots[CacheCount++] = i;
  }
  return e.Picture.get();
}
