/*
 * Turns a "DB0" block, read from the handle's current position, into checked bitmaps and hands out
 * pointers into them. Load reads the header, the entries and the image data in that order, rebases
 * the stored offsets to the data, and works out where the colours and rows of each present image
 * start. It does this in locals, so the members change together after the last check. The getters
 * then only test the index and add a precomputed offset. A later successful Load replaces the
 * storage their pointers refer to.
 */
#include "resources/dbl.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"

namespace {

using platform::GetS16;
using platform::GetS32;
using platform::GetU16;
using platform::GetU32;

constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 32;     // every version but 0
constexpr size_t kEntrySizeV0 = 16;   // version 0 stores only the first half
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteSize = 1024;  // 8-bit images always carry 256 colours
// The index holds the header and 4096 entry slots in 0x20010 bytes.
static_assert(kHeaderSize + kEntrySize * (TDBL::MaxImages + 1) == 0x20010);

using platform::ReadExact;

// Reads `size` bytes in steps, so that a size claimed by a bad file is never allocated
// before its bytes have been read.
bool ReadData(int handle, std::vector<uint8_t>& data, size_t size) {
  constexpr size_t kStep = size_t(1) << 20;
  data.clear();
  while (data.size() < size) {
    // A size of 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB; a failed read ends the loop with data
    // at most one step larger than the bytes received.
    size_t n = size - data.size() < kStep ? size - data.size() : kStep;
    size_t at = data.size();
    data.resize(at + n);
    if (!ReadExact(handle, data.data() + at, n)) return false;
  }
  return true;
}

// Does no bounds check: 40 bytes must be readable at p, which Load establishes through
// HeaderInData before calling.
tagBITMAPINFOHEADER ParseInfoHeader(const uint8_t* p) {
  tagBITMAPINFOHEADER h;
  h.biSize = GetU32(p);
  h.biWidth = GetS32(p + 4);
  h.biHeight = GetS32(p + 8);
  h.biPlanes = GetU16(p + 12);
  h.biBitCount = GetU16(p + 14);
  h.biCompression = GetU32(p + 16);
  h.biSizeImage = GetU32(p + 20);
  h.biXPelsPerMeter = GetS32(p + 24);
  h.biYPelsPerMeter = GetS32(p + 28);
  h.biClrUsed = GetU32(p + 32);
  h.biClrImportant = GetU32(p + 36);
  return h;
}

}  // namespace

TDBL::TDBL() = default;
TDBL::~TDBL() = default;

bool TDBL::Load(int handle) {
  uint8_t header[kHeaderSize];
  if (!ReadExact(handle, header, kHeaderSize) || std::memcmp(header, "DB0", 3) != 0) return false;
  const int32_t version = int32_t(header[3]) - 0x30;
  const int32_t count = GetS32(header + 8);
  // The bound also keeps count + 1 from overflowing and limits the table to 4096 entries.
  if (count < 0 || count > MaxImages) return false;

  // The fields parsed below end at byte 16, so the same parsing serves both entry sizes.
  const size_t entrySize = version == 0 ? kEntrySizeV0 : kEntrySize;
  const size_t entryCount = size_t(count) + 1;
  std::vector<uint8_t> raw(entryCount * entrySize);
  if (!ReadExact(handle, raw.data(), raw.size())) return false;
  const int64_t before = int64_t(kHeaderSize + raw.size());  // header and entries

  std::vector<tagDBLENTRY> entries(entryCount);
  for (size_t i = 0; i < entryCount; ++i) {
    const uint8_t* p = raw.data() + i * entrySize;
    entries[i].X = GetS16(p);
    entries[i].Y = GetS16(p + 2);
    entries[i].HasImage = GetU16(p + 4);
    entries[i].Flags = GetU16(p + 10);
    // With two images and 32-byte entries, before is 16 + 3 * 32 = 112, so a stored offset of 112
    // becomes 0, the first data byte.
    const int64_t offset = int64_t(GetS32(p + 12)) - before;
    // Offsets are kept relative to the image data; one that cannot be is never used.
    entries[i].Offset = offset < INT32_MIN ? INT32_MIN : int32_t(offset);
  }
  // The end entry's offset marks where the image data stops, which makes it the number of bytes to
  // read.
  const int64_t dataSize = entries[size_t(count)].Offset;
  if (dataSize < 0) return false;
  std::vector<uint8_t> data;
  if (!ReadData(handle, data, size_t(dataSize))) return false;

  // Every image must lie inside the data with its headers, colours and rows.
  std::vector<ImageInfo> images{size_t(count)};
  for (size_t i = 0; i < size_t(count); ++i) {
    const tagDBLENTRY& e = entries[i];
    ImageInfo& info = images[i];
    const int64_t at = e.Offset;
    info.HeaderInData = at >= 0 && at + int64_t(kFileHeaderSize + kInfoHeaderSize) <= dataSize;
    if (info.HeaderInData) info.Info = ParseInfoHeader(data.data() + at + kFileHeaderSize);
    // Entries without an image skip the checks, so a stray offset there does not reject the
    // library.
    if (!e.HasImage) continue;
    if (!info.HeaderInData) return false;
    const tagBITMAPINFOHEADER& h = info.Info;
    const int bits = h.biBitCount;
    if (h.biSize < kInfoHeaderSize || h.biWidth < 0 || h.biHeight < 0) return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const int64_t colors = at + int64_t(kFileHeaderSize) + int64_t(h.biSize);
    const int64_t colorBytes = bits == 8 ? int64_t(kPaletteSize) : (bits == 32 ? int64_t(h.biClrUsed) : 0);
    const int64_t rows = colors + colorBytes;
    const int64_t stride = (int64_t(h.biWidth) * (bits / 8) + 3) & ~int64_t(3);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as 16. Dividing the
    // remaining bytes by the stride avoids multiplying two large values from the file, and a zero
    // width has no stride to divide by.
    if (rows > dataSize || (stride > 0 && int64_t(h.biHeight) > (dataSize - rows) / stride)) return false;
    info.Colors = size_t(colors);
    info.Bits = size_t(rows);
  }

  Version = version;
  Count = count;
  std::memcpy(Header, header, kHeaderSize);
  Entries = std::move(entries);
  Data = std::move(data);
  Images = std::move(images);
  Empty = 0;
  return true;
}

const tagDBLENTRY* TDBL::GetEntry(int i) const {
  // Entries also holds the end entry at index Count, so the test is against Count and not the
  // vector's size.
  if (Empty || i < 0 || i >= Count) return nullptr;
  return &Entries[size_t(i)];
}

const tagBITMAPINFOHEADER* TDBL::GetInfoHeader(int i) const {
  if (!GetEntry(i) || !Images[size_t(i)].HeaderInData) return nullptr;
  return &Images[size_t(i)].Info;
}

// *header is written only when the result is not null. For 16 and 24 bits the colour table has no
// bytes, so the result equals that of GetBits.
const uint8_t* TDBL::GetColors(int i, const tagBITMAPINFOHEADER** header) const {
  const tagDBLENTRY* e = GetEntry(i);
  if (!e || !e->HasImage) return nullptr;
  const ImageInfo& info = Images[size_t(i)];
  if (header) *header = &info.Info;
  return Data.data() + info.Colors;
}

const uint8_t* TDBL::GetBits(int i, const tagBITMAPINFOHEADER** header) const {
  const tagDBLENTRY* e = GetEntry(i);
  if (!e || !e->HasImage) return nullptr;
  const ImageInfo& info = Images[size_t(i)];
  if (header) *header = &info.Info;
  return Data.data() + info.Bits;
}
