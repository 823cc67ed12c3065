// The plain rows: byte copies, depth conversion, halving, and the per-byte forms of the blends.
#include <algorithm>
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"

void CopyRowBytes(uint8_t* dst, const uint8_t* src, int32_t n) {
  if (n > 0) std::memcpy(dst, src, size_t(n));
}

void ConvertRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes) {
  if (count <= 0) return;
  const bool d3 = dstBytes == 3, s3 = srcBytes == 3;
  if (d3 && s3) {
    std::memcpy(dst, src, size_t(count) * 3);
  } else if (!d3 && !s3) {
    std::memcpy(dst, src, size_t(count) * 4);
  } else {
    const int32_t ds = d3 ? 3 : 4, ss = s3 ? 3 : 4;
    for (int32_t i = 0; i < count; ++i, dst += ds, src += ss) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
}

void HalfRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes) {
  if (count <= 0) return;
  if (dstBytes == 3 && srcBytes == 3) {
    for (int32_t i = 0; i < count * 3; ++i) dst[i] = uint8_t((src[i] & 0xFE) >> 1);
    return;
  }
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes) {
    dst[0] = uint8_t((src[0] & 0xFE) >> 1);
    dst[1] = uint8_t((src[1] & 0xFE) >> 1);
    dst[2] = uint8_t((src[2] & 0xFE) >> 1);
  }
}

namespace exact {

void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T) {
  const int32_t ds = 3 + dstExtra;
  for (int32_t i = 0; i < count; ++i, dst += ds, src += 4) {
    const uint8_t a = src[3];
    if (a == 0) continue;
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    dst[0] = uint8_t(ra[src[0]] + rb[dst[0]]);
    dst[1] = uint8_t(ra[src[1]] + rb[dst[1]]);
    dst[2] = uint8_t(ra[src[2]] + rb[dst[2]]);
  }
}

void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  for (int32_t i = 0; i < count; ++i, src += srcStep, dst += dstStep, bg += bgStep) {
    dst[0] = uint8_t(rowA[src[0]] + rowB[bg[0]]);
    dst[1] = uint8_t(rowA[src[1]] + rowB[bg[1]]);
    dst[2] = uint8_t(rowA[src[2]] + rowB[bg[2]]);
  }
}

void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count) {
  const int32_t a = alpha, b = 255 - alpha;
  for (int32_t i = 0; i < count; ++i, src += srcStep, dst += dstStep, bg += bgStep) {
    dst[0] = uint8_t((a * src[0] >> 8) + (b * bg[0] >> 8));
    dst[1] = uint8_t((a * src[1] >> 8) + (b * bg[1] >> 8));
    dst[2] = uint8_t((a * src[2] >> 8) + (b * bg[2] >> 8));
  }
}

void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, bg += bgBytes, pic += 4) {
    const uint8_t a = pic[3];
    if (a == 0) {
      dst[0] = bg[0];
      dst[1] = bg[1];
      dst[2] = bg[2];
      continue;
    }
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    dst[0] = uint8_t(ra[pic[0]] + rb[bg[0]]);
    dst[1] = uint8_t(ra[pic[1]] + rb[bg[1]]);
    dst[2] = uint8_t(ra[pic[2]] + rb[bg[2]]);
  }
}

void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes, bg += bgBytes) {
    const int64_t sum = int64_t(mask[i]) + level;
    const int a = int(std::clamp<int64_t>(sum, 0, 255));
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    dst[0] = uint8_t(ra[src[0]] + rb[bg[0]]);
    dst[1] = uint8_t(ra[src[1]] + rb[bg[1]]);
    dst[2] = uint8_t(ra[src[2]] + rb[bg[2]]);
  }
}

void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes, bg += bgBytes) {
    const uint32_t m = mask[i];
    const uint8_t* p = (reverse ? m > threshold : m < threshold) ? src : bg;
    dst[0] = p[0];
    dst[1] = p[1];
    dst[2] = p[2];
  }
}

}  // namespace exact
