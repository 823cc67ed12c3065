/*
 * Builds an MBF0 set in memory: a 32-byte header, the name table, then the picture records. Names
 * and Records put the optional base first, and WriteMBF and LayoutOfMBF both walk these lists, so
 * the reported offsets match the bytes written.
 */
#include "support/mbf_writer.h"

#include "platform/bytes.h"

namespace testsupport {

namespace {
std::vector<std::string> Names(const std::vector<MbfPicture>& pictures, const MbfOptions& o) {
  std::vector<std::string> names;
  if (o.base) names.push_back(o.baseName);
  for (const auto& p : pictures) names.push_back(p.name);
  return names;
}
// The pointers lead into the caller's pictures and options, which must outlive the list.
std::vector<const std::vector<uint8_t>*> Records(const std::vector<MbfPicture>& pictures, const MbfOptions& o) {
  std::vector<const std::vector<uint8_t>*> records;
  if (o.base) records.push_back(&*o.base);
  for (const auto& p : pictures) records.push_back(&p.record);
  return records;
}
}  // namespace

MbfLayout LayoutOfMBF(const std::vector<MbfPicture>& pictures, const MbfOptions& options) {
  MbfLayout l;
  size_t at = 32;
  for (const auto& n : Names(pictures, options)) {
    l.nameRecords.push_back(at);
    // Two leading bytes, the name and a closing zero, as WriteMBF writes them: "base" takes 7
    // bytes.
    at += 2 + n.size() + 1;
  }
  for (const auto* r : Records(pictures, options)) {
    l.records.push_back(at);
    at += r->size();
  }
  return l;
}

std::vector<uint8_t> WriteMBF(const std::vector<MbfPicture>& pictures, const MbfOptions& options) {
  platform::ByteWriter table;
  for (const auto& n : Names(pictures, options)) {
    table.u8(uint8_t(2 + n.size() + 1));
    table.u8(0);
    table.str(n);
    table.u8(0);
  }
  platform::ByteWriter w;
  w.str("MBF0");
  // The base is not counted here; the flag word below tells that it is present.
  w.s32(options.count ? *options.count : int32_t(pictures.size()));
  w.s32(int32_t(32 + table.size()));
  w.u32(options.base ? 1 : 0);
  w.u32(0);  // total size, patched below
  w.zeros(12);
  w.bytes(table.buffer().data(), table.size());
  for (const auto* r : Records(pictures, options)) w.bytes(r->data(), r->size());
  w.patchU32(16, options.totalSize ? *options.totalSize : uint32_t(w.size()));
  return w.buffer();
}

}  // namespace testsupport
