/*
 * Writes test pictures as BM and BC records and as JPEG data. WriteBM and WriteBC share Record,
 * which takes the given pixels or a generated pattern, adds the headers and colour table, and
 * stores the rows plain or packed. For packing, pixels deeper than 8 bits first pass through
 * ApplyRowDeltas; EncodeTX04 then turns the rows into literals and back references.
 */
#include "support/picture_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/bytes.h"

namespace testsupport {

// Rounds the row up to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and get 16.
int32_t PictureStride(int32_t width, int bits) { return (width * (bits / 8) + 3) & ~3; }

// The same arguments give the same bytes, since the random numbers come from a generator started
// with `seed`. Rows mix noise, runs, gradients and copies of earlier rows, which gives EncodeTX04
// matches at different distances. Padding bytes stay 0.
std::vector<uint8_t> PatternPixels(int32_t width, int32_t height, int bits, uint32_t seed) {
  const int32_t stride = PictureStride(width, bits);
  const int32_t bpp = bits / 8;
  std::vector<uint8_t> p(size_t(stride) * size_t(height), 0);
  uint32_t r = seed * 2654435761u + 1;
  auto rnd = [&] {
    r = r * 1103515245u + 12345u;
    return uint8_t(r >> 16);
  };
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = p.data() + size_t(y) * size_t(stride);
    const int kind = (y + int(seed)) % 5;
    if (y >= 1 && kind == 1) {  // the row below in memory, slightly shifted
      for (int32_t j = 0; j < width * bpp; ++j) row[j] = row[j - stride + (j >= 2 ? -2 : 0)];
      continue;
    }
    if (y >= 2 && kind == 3) {  // two rows back, with a change in the middle
      for (int32_t j = 0; j < width * bpp; ++j) row[j] = row[j - 2 * stride];
      row[(width * bpp) / 2] ^= 0x5A;
      continue;
    }
    for (int32_t j = 0; j < width * bpp;) {
      const int what = rnd() % 4;
      const int32_t len = 1 + rnd() % 40;
      for (int32_t k = 0; k < len && j < width * bpp; ++k, ++j) {
        if (what == 0) row[j] = rnd();                                   // noise
        else if (what == 1) row[j] = j > 0 ? row[j - 1] : uint8_t(y);    // run
        else if (what == 2) row[j] = j >= 12 ? row[j - 12] : uint8_t(j); // repeat 12 bytes back
        else row[j] = j >= bpp ? uint8_t(row[j - bpp] + 1) : uint8_t(seed);  // gradient
      }
    }
  }
  return p;
}

namespace {

std::vector<uint8_t> Record(const PictureSpec& spec, bool bc) {
  const int32_t stride = PictureStride(spec.width, spec.bits);
  std::vector<uint8_t> pixels = spec.pixels.empty() ? PatternPixels(spec.width, spec.height, spec.bits) : spec.pixels;
  pixels.resize(size_t(stride) * size_t(spec.height), 0);
  std::vector<uint8_t> colours;
  if (spec.bits == 8) {
    // colorsUsed 0 stands for the full 256 entries of 4 bytes.
    size_t bytes = spec.colorsUsed ? spec.colorsUsed * 4 : 1024;
    colours = spec.palette;
    if (colours.empty())
      for (size_t i = 0; i < bytes / 4; ++i) colours.insert(colours.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    colours.resize(bytes, 0);
  }
  std::vector<uint8_t> body;
  if (bc) {
    if (spec.bits > 8) ApplyRowDeltas(pixels, spec.width, spec.height, stride, spec.bits / 8);
    body = EncodeTX04(pixels.data(), stride, spec.height);
  } else {
    body = pixels;
  }
  platform::ByteWriter w;
  const uint32_t pixelOffset = uint32_t(14 + 40 + colours.size());
  w.u8('B');
  w.u8(bc ? 'C' : 'M');
  w.u32(uint32_t(pixelOffset + body.size()));
  w.s16(spec.x);
  w.s16(spec.y);
  w.u32(pixelOffset);
  w.u32(40);
  w.s32(spec.width);
  w.s32(spec.height);
  w.u16(1);
  w.u16(uint16_t(spec.bits));
  w.u32(0);
  // The unpacked size, in a BC record too; the packed length is the total size less pixelOffset.
  w.u32(uint32_t(stride) * uint32_t(spec.height));
  w.u32(0);
  w.u32(0);
  w.u32(spec.colorsUsed);
  w.u32(0);
  w.bytes(colours.data(), colours.size());
  w.bytes(body.data(), body.size());
  return w.buffer();
}

}  // namespace

std::vector<uint8_t> WriteBM(const PictureSpec& spec) { return Record(spec, false); }
std::vector<uint8_t> WriteBC(const PictureSpec& spec) { return Record(spec, true); }

void ApplyRowDeltas(std::vector<uint8_t>& p, int32_t width, int32_t height, int32_t stride, int bpp) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = p.data() + size_t(y) * size_t(stride);
    // Goes right to left so that row[j - bpp] still holds its original value: with bpp 1, 10 12 15
    // becomes 10 2 3. Differences wrap modulo 256.
    for (int32_t j = width * bpp - 1; j >= bpp; --j) row[j] = uint8_t(row[j] - row[j - bpp]);
  }
}

// At each position tries copies from four groups of distances and otherwise collects a literal.
// The first byte of an instruction tells them apart: below 0x40 near, from 0x40 about one row
// back, from 0x80 about two rows back, from 0xC0 far, from 0xE0 literals. W and H must fit in
// signed 16 bits for the header. Counts are added to `stats` without clearing it.
std::vector<uint8_t> EncodeTX04(const uint8_t* data, int32_t W, int32_t H, Tx04Stats* stats) {
  Tx04Stats local;
  Tx04Stats& st = stats ? *stats : local;
  const size_t total = size_t(W) * size_t(H);
  platform::ByteWriter w;
  w.str("TX04");
  w.s16(int16_t(W));
  w.s16(int16_t(H));
  w.u8(total > 0 ? data[0] : 0);
  w.u8(total > 1 ? data[1] : 0);
  std::vector<uint8_t> pending;
  auto flush = [&] {
    // One instruction holds 1 to 32 literals, so 70 pending bytes go out as 32, 32 and 6, led by
    // 0xFF, 0xFF and 0xE5.
    for (size_t k = 0; k < pending.size(); k += 32) {
      size_t n = std::min<size_t>(32, pending.size() - k);
      w.u8(uint8_t(0xE0 | (n - 1)));
      w.bytes(pending.data() + k, n);
      ++st.literals;
    }
    pending.clear();
  };
  // Cost in bytes of a copy of n bytes by each class; 0 when the class cannot express it.
  enum Kind { Near, Row, TwoRow, Far };
  auto cost = [](Kind k, size_t n) -> size_t {
    switch (k) {
      case Near: return n >= 2 && n <= 8 ? 1 : 2;
      case Row:
      case TwoRow: return n >= 2 && n <= 4 ? 1 : 2;
      case Far: return 3;
    }
    return 3;
  };
  size_t i = 2;
  while (i < total) {
    const size_t limit = std::min<size_t>(255, total - i);
    size_t bestLen = 0, bestBack = 0, bestCost = 0;
    Kind bestKind = Near;
    int bestParam = 0;
    auto consider = [&](Kind kind, size_t back, int param) {
      // Rejects distances that reach before the data. For a small W the subtraction in the calls
      // below can wrap, as with W = 4 and d = 15; the huge result is caught here too.
      if (back == 0 || back > i) return;
      // The match may run past i into bytes it produces itself: distance 1 repeats one byte up to
      // 255 times. A decoder must therefore copy forward, byte by byte.
      size_t n = 0;
      while (n < limit && data[i + n] == data[i + n - back]) ++n;
      if (n < 2) return;
      size_t c = cost(kind, n);
      // Better when it saves more bytes than the best so far.
      if (bestLen == 0 || n - c > bestLen - bestCost || (n - c == bestLen - bestCost && c < bestCost)) {
        bestLen = n, bestBack = back, bestCost = c, bestKind = kind, bestParam = param;
      }
    };
    for (int d = 1; d <= 8; ++d) consider(Near, size_t(d), d);
    for (int d = 0; d < 16; ++d) consider(Row, size_t(W) + 8 - size_t(d), d);
    for (int d = 0; d < 16; ++d) consider(TwoRow, 2 * size_t(W) + 8 - size_t(d), d);
    for (int d = 1; d <= 32; ++d) consider(Far, size_t(d), d);
    (void)bestBack;
    // A copy that saves nothing becomes a literal: three bytes from a far distance would cost
    // three.
    if (bestLen == 0 || bestLen <= bestCost) {
      pending.push_back(data[i++]);
      continue;
    }
    // The collected literals come before this copy in the picture, so they must go out first.
    flush();
    const size_t n = bestLen;
    switch (bestKind) {
      case Near:
        ++st.nearCopies;
        // The low three bits hold n - 2 for 2 to 8 bytes, and 7 announces a count byte: from
        // distance 1, 5 bytes give 0x03 and 20 bytes give 0x07 0x14.
        if (n <= 8 && n - 2 != 7) {
          w.u8(uint8_t(((bestParam - 1) << 3) | int(n - 2)));
        } else {
          w.u8(uint8_t(((bestParam - 1) << 3) | 7));
          w.u8(uint8_t(n));
          ++st.countBytes;
        }
        break;
      case Row:
      case TwoRow: {
        const uint8_t base = bestKind == Row ? 0x40 : 0x80;
        bestKind == Row ? ++st.rowCopies : ++st.twoRowCopies;
        // Here the length has two bits, and 3 announces the count byte: 3 bytes from exactly one
        // row back (bestParam 8) give 0x61.
        if (n <= 4 && n - 2 != 3) {
          w.u8(uint8_t(base | (bestParam << 2) | int(n - 2)));
        } else {
          w.u8(uint8_t(base | (bestParam << 2) | 3));
          w.u8(uint8_t(n));
          ++st.countBytes;
        }
        break;
      }
      case Far:
        ++st.farCopies;
        w.u8(uint8_t(0xC0 | (bestParam - 1)));
        w.u8(0x7F);  // takes no part
        w.u8(uint8_t(n));
        break;
    }
    i += n;
  }
  flush();
  return w.buffer();
}

std::vector<uint8_t> WriteJPEG(int32_t width, int32_t height, const std::vector<uint8_t>& bgr, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // The standard handler ends the process on a fatal error, so no failure comes back to the
  // caller.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(bgr.data() + size_t(cinfo.next_scanline) * size_t(width) * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // mem started as null, so libjpeg allocated the buffer, and it is complete only after
  // jpeg_finish_compress. It belongs to this function, which copies it and then frees it.
  std::vector<uint8_t> out(mem, mem + memSize);
  std::free(mem);
  return out;
}

}  // namespace testsupport
