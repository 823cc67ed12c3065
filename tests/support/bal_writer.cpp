/*
 * Turns tables and image libraries into byte buffers. Bitmap makes the pixel files that Image8 and
 * Image32 store in an Image; WriteDb0 copies those bytes unchanged behind its entry list, WriteAnm
 * writes cells before sequences, and WriteBal puts both results behind a header with their
 * offsets. Offsets are computed from sizes before the bytes they point at are written, so each
 * formula must match the writes that follow it. HandleFromBytes stands apart and takes any bytes.
 */
#include "support/bal_writer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/bytes.h"

namespace balwriter {
namespace {

using platform::ByteWriter;

void NameField(ByteWriter& w, const std::string& name, size_t size) {
  // A longer name is cut, and one that fills the field gets no NUL: 12 characters in a 12-byte
  // field leave no zeros.
  std::string field = name.substr(0, size);
  w.str(field);
  w.zeros(size - field.size());
}

// A bitmap file image: file header, info header, colours, rows bottom-up padded to 4 bytes.
std::vector<uint8_t> Bitmap(int width, int height, int bits, const std::vector<uint8_t>& colors,
                            uint32_t colorsUsed, const std::vector<uint8_t>& topDown) {
  const int bpp = bits / 8;
  // Rounds a row up to a multiple of 4: an 8-bit row of 5 pixels takes 8 bytes, three of them
  // padding.
  const size_t stride = (size_t(width) * bpp + 3) & ~size_t(3);
  ByteWriter w;
  w.str("BM");
  const size_t offBits = 14 + 40 + colors.size();
  w.u32(uint32_t(offBits + stride * size_t(height)));
  w.u32(0);
  w.u32(uint32_t(offBits));
  w.u32(40);
  w.s32(width);
  w.s32(height);
  w.u16(1);
  w.u16(uint16_t(bits));
  w.u32(0);
  w.u32(uint32_t(stride * size_t(height)));
  w.s32(0);
  w.s32(0);
  w.u32(colorsUsed);
  w.u32(0);
  w.bytes(colors.data(), colors.size());
  for (int r = height - 1; r >= 0; --r) {
    const size_t rowBytes = size_t(width) * bpp;
    const size_t at = size_t(r) * rowBytes;
    // Source rows are unpadded, and pixels the caller left out are written as 0.
    for (size_t i = 0; i < rowBytes; ++i) w.u8(at + i < topDown.size() ? topDown[at + i] : 0);
    w.zeros(stride - rowBytes);
  }
  return w.buffer();
}

}  // namespace

Image Image8(int width, int height, const std::vector<uint8_t>& indexes, const std::vector<uint32_t>& colors,
             uint16_t flags, int16_t x, int16_t y, uint32_t colorsUsed) {
  std::vector<uint8_t> table(1024, 0);
  for (size_t i = 0; i < colors.size() && i < 256; ++i) {
    // Stored blue first: 0xFF0000 becomes 0, 0, 255, and the fourth byte stays 0.
    table[i * 4] = uint8_t(colors[i]);
    table[i * 4 + 1] = uint8_t(colors[i] >> 8);
    table[i * 4 + 2] = uint8_t(colors[i] >> 16);
  }
  Image image;
  image.X = x;
  image.Y = y;
  image.Flags = flags;
  image.Stored = Bitmap(width, height, 8, table, colorsUsed, indexes);
  return image;
}

Image Image32(int width, int height, const std::vector<uint8_t>& bgra, int16_t x, int16_t y) {
  std::vector<uint8_t> masks(12);
  platform::PutU32(masks.data(), 0xFF0000);
  platform::PutU32(masks.data() + 4, 0xFF00);
  platform::PutU32(masks.data() + 8, 0xFF);
  Image image;
  image.X = x;
  image.Y = y;
  image.Stored = Bitmap(width, height, 32, masks, 12, bgra);
  return image;
}

Image NoImage(int16_t x, int16_t y) {
  Image image;
  image.X = x;
  image.Y = y;
  image.HasImage = false;
  return image;
}

std::vector<uint8_t> WriteAnm(const Table& table) {
  ByteWriter w;
  w.str("ANM");
  w.u8(uint8_t('0' + table.Version));
  w.u16(0);
  w.u16(uint16_t(table.Sequences.size()));
  w.u16(0);
  w.u16(uint16_t(table.Cells.size()));
  for (const Cell& cell : table.Cells) {
    w.u16(0);
    w.u16(uint16_t(cell.Parts.size()));
    NameField(w, cell.Name, table.Version >= 4 ? 28 : 12);
    for (const Part& part : cell.Parts) {
      // Versions 0 and 1 carry the number in the high byte: 5 is written as 0x0500, while 256
      // would be shifted out to 0.
      w.u16(table.Version <= 1 ? uint16_t(part.Image << 8) : part.Image);
      w.u16(0);
      w.s16(part.X);
      w.s16(part.Y);
    }
  }
  for (const Sequence& sequence : table.Sequences) {
    w.u16(0);
    w.u16(uint16_t(sequence.Frames.size()));
    NameField(w, sequence.Name, 28);
    for (const Frame& frame : sequence.Frames) {
      if (table.Version >= 3) {
        w.u16(frame.Operation);
        w.u16(frame.Argument);
        w.u16(frame.Ticks);
        for (uint16_t v : frame.Rest) w.u16(v);
      } else {
        // This form also fills 16 bytes (2 + 2 + 6 + 6), but only low bytes survive here, so an
        // argument of 300 is stored as 44.
        w.u8(uint8_t(frame.Operation));
        w.u8(uint8_t(frame.Argument));
        w.u16(frame.Ticks);
        for (int i = 0; i < 3; ++i) w.u16(frame.Rest[size_t(i)]);
        w.zeros(6);
      }
    }
  }
  return w.buffer();
}

std::vector<uint8_t> WriteDb0(const Library& library) {
  const size_t count = library.Images.size();
  const size_t entrySize = library.Version == 0 ? 16 : 32;
  // Leaves room for the end entry too: two images in version 2 put the data at 16 + 32 * 3 = 112.
  const size_t dataStart = 16 + entrySize * (count + 1);
  ByteWriter w;
  w.str("DB0");
  w.u8(uint8_t('0' + library.Version));
  w.u32(0);
  w.s32(int32_t(count));
  w.u32(0);
  size_t offset = dataStart;
  auto entry = [&](int16_t x, int16_t y, bool has, uint16_t flags) {
    w.s16(x);
    w.s16(y);
    w.u16(has ? 1 : 0);
    w.u32(0);
    w.u16(flags);
    w.s32(int32_t(offset));
    if (entrySize == 32) w.zeros(16);
  };
  for (const Image& image : library.Images) {
    entry(image.X, image.Y, image.HasImage, image.Flags);
    // The entry lambda reads offset by reference, so this advance must follow the call. An image
    // with nothing stored shares its offset with the next entry.
    offset += image.Stored.size();
  }
  entry(0, 0, false, 0);  // the end entry: its offset is the end of the image data
  for (const Image& image : library.Images) w.bytes(image.Stored.data(), image.Stored.size());
  return w.buffer();
}

std::vector<uint8_t> WriteBal(const Table& table, const Library& library) {
  std::vector<uint8_t> anm = WriteAnm(table);
  std::vector<uint8_t> db0 = WriteDb0(library);
  ByteWriter w;
  w.str("BAL0");
  w.u32(0);
  w.u32(32);
  w.u32(0);
  w.u32(uint32_t(32 + anm.size()));
  w.zeros(12);
  w.bytes(anm.data(), anm.size());
  w.bytes(db0.data(), db0.size());
  return w.buffer();
}

int HandleFromBytes(const std::vector<uint8_t>& bytes, int64_t position) {
  int fd = ::memfd_create("bal", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += size_t(n);
  }
  // Writing left the position at the end, so it has to be set even for 0; a negative position
  // fails and gives -1.
  if (::lseek(fd, position, SEEK_SET) != position) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace balwriter
