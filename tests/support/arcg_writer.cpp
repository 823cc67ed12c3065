/*
 * Reserves 32 zero bytes for the header, appends the entry bytes and then the index, and patches
 * the header in last, once the offsets are known. Entries are grouped by folder through lists of
 * their indexes, so the data keeps the caller's order while file records run folder by folder.
 * RecordSize has to match what Record writes, since folder records point at file tables that are
 * not written yet. Overriding the folder count or index size changes the header bytes but not the
 * reported layout.
 */
#include "support/arcg_writer.h"

#include <cstdio>
#include <utility>

#include "platform/bytes.h"
#include "resources/arcload.h"

namespace testsupport {

namespace {
void Record(platform::ByteWriter& w, const std::string& name, uint8_t slack, uint32_t a, uint32_t b) {
  // Counts itself, the name, its NUL and the slack: "abc" with slack 2 gives 7, the distance from
  // the record's start to its numbers. It is one byte, so name and slack together may take at most
  // 253.
  w.u8(uint8_t(1 + name.size() + 1 + slack));
  w.str(name);
  w.u8(0);
  w.zeros(slack);
  w.u32(a);
  w.u32(b);
}
size_t RecordSize(const std::string& name, uint8_t slack) { return 1 + name.size() + 1 + slack + 8; }
}  // namespace

ArcgEntry EntryNamed(const std::string& fullName, std::vector<uint8_t> bytes) {
  ArcgEntry e;
  SplitEntryName(fullName, e.folder, e.name);
  e.bytes = std::move(bytes);
  return e;
}

std::vector<uint8_t> BuildArcg(const std::vector<ArcgEntry>& entries, const ArcgOptions& options,
                               ArcgLayout* layoutOut) {
  ArcgLayout layout;
  std::vector<std::string> folders;
  std::vector<std::vector<size_t>> members;  // entry indexes per folder
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t f = 0;
    while (f < folders.size() && folders[f] != entries[i].folder) ++f;
    if (f == folders.size()) {
      folders.push_back(entries[i].folder);
      members.emplace_back();
    }
    members[f].push_back(i);
  }

  platform::ByteWriter w;
  w.zeros(32);
  for (const auto& e : entries) {
    layout.dataOffsets.push_back(uint32_t(w.size()));
    w.bytes(e.bytes.data(), e.bytes.size());
  }

  layout.indexOffset = uint32_t(w.size());
  size_t tables = layout.indexOffset;
  // The first file table starts after all folder records: with the index at 100 and one folder "a"
  // without slack, at 100 + 11 = 111.
  for (const auto& f : folders) tables += RecordSize(f, options.nameSlack);
  size_t table = tables;
  for (size_t f = 0; f < folders.size(); ++f) {
    layout.folderRecords.push_back(w.size());
    Record(w, folders[f], options.nameSlack, uint32_t(table), uint32_t(members[f].size()));
    for (size_t i : members[f]) table += RecordSize(entries[i].name, options.nameSlack);
  }
  for (size_t f = 0; f < folders.size(); ++f) {
    layout.fileRecords.emplace_back();
    for (size_t i : members[f]) {
      layout.fileRecords[f].push_back(w.size());
      Record(w, entries[i].name, options.nameSlack, layout.dataOffsets[i], uint32_t(entries[i].bytes.size()));
    }
  }
  layout.indexSize = uint32_t(w.size() - layout.indexOffset);

  auto& b = w.buffer();
  for (size_t i = 0; i < 4; ++i) b[i] = i < options.magic.size() ? uint8_t(options.magic[i]) : 0;
  platform::PutU32(&b[4], options.version);
  platform::PutU32(&b[8], layout.indexOffset);
  platform::PutU32(&b[12], uint32_t(int64_t(layout.indexSize) + options.indexSizeDelta));
  platform::PutU16(&b[16], options.folderCount ? *options.folderCount : uint16_t(folders.size()));
  if (layoutOut) *layoutOut = layout;
  return b;
}

size_t RecordNumbers(const std::vector<uint8_t>& archive, size_t record) { return record + archive.at(record); }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the test, so the handle is released even after a short write, and a
  // failed close counts as failure.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace testsupport
