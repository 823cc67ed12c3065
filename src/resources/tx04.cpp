/*
 * Expands a TX04 stream, made of literal runs and copies of earlier output, into the caller's
 * buffer, and turns rows of pixel differences back into pixel values. Where a picture needs both
 * steps, decoding comes first.
 */
#include "resources/tx04.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

// Returns the W x H byte count, 0 when the fourth byte is not '4', or -1 for a bad stream, by
// which time part of the output may be written.
int DecodeTX04(const uint8_t* in, size_t inSize, uint8_t* out, size_t cap) {
  if (inSize < 4 || in[0] != 'T' || in[1] != 'X' || in[2] != '0') return -1;
  if (in[3] != '4') return 0;
  if (inSize < 10) return -1;
  const int32_t W = platform::GetS16(in + 4);
  const int32_t H = platform::GetS16(in + 6);
  if (W < 1 || H < 1) return -1;
  const size_t total = size_t(W) * size_t(H);
  if (total > cap || cap < 2) return -1;
  out[0] = in[8];
  out[1] = in[9];
  size_t i = 2, p = 10;
  // The checks are made once per code; the copy loops themselves run without tests.
  while (i < total) {
    if (p >= inSize) return -1;
    const uint8_t c = in[p++];
    size_t n, back;
    if (c >= 0xE0) {
      const size_t count = size_t(c & 0x1F) + 1;
      if (count > inSize - p) return -1;
      // A run may pass total but stops at cap.
      n = std::min(count, cap - i);
      std::memcpy(out + i, in + p, n);
      p += count;
      i += n;
      continue;
    }
    if (c >= 0xC0) {
      if (inSize - p < 2) return -1;
      n = in[p + 1];  // the first byte takes no part
      p += 2;
      back = size_t(c & 0x1F) + 1;
    } else if (c < 0x40) {
      // 0x12 copies 4 bytes from 3 back; a length field of 7 takes the length from the next byte
      // instead.
      back = size_t((c >> 3) & 7) + 1;
      n = size_t(c & 7) + 2;
      if ((c & 7) == 7) {
        if (p >= inSize) return -1;
        n = in[p++];
      }
    } else {
      const size_t rows = c < 0x80 ? 1 : 2;
      // Reaches near the same column one or two rows back: with W = 640, 0x94 copies 2 bytes from
      // 1280 + 8 - 5 = 1283 back.
      back = rows * size_t(W) + 8 - size_t((c >> 2) & 15);
      n = size_t(c & 3) + 2;
      if ((c & 3) == 3) {
        if (p >= inSize) return -1;
        n = in[p++];
      }
    }
    if (n == 0) continue;  // appends nothing, wherever its source would lie
    if (back > i) return -1;
    n = std::min(n, cap - i);
    uint8_t* dst = out + i;
    const uint8_t* src = dst - back;
    if (back >= n) {
      std::memcpy(dst, src, n);
    } else if (back == 1) {
      std::memset(dst, *src, n);
    } else {
      // Overlapping forward copy: the bytes being written repeat.
      for (size_t k = 0; k < n; ++k) dst[k] = src[k];
    }
    i += n;
  }
  return int(total);
}

void UndoRowDeltas(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t bpp) {
  if (!pixels || width < 2 || height < 1 || bpp < 1) return;
  const size_t rowBytes = size_t(width) * size_t(bpp);
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* row = pixels + size_t(r) * size_t(stride);
    // Each row's first pixel is stored whole; later sums run left to right per channel and wrap at
    // 256, so 250 plus 10 gives 4.
    for (size_t j = size_t(bpp); j < rowBytes; ++j) row[j] = uint8_t(row[j] + row[j - size_t(bpp)]);
  }
}
