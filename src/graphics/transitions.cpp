// Transition primitives: the rule wipes and the soft rule, the mosaic and the row shift.
#include <algorithm>
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"

namespace {

bool IsColour(const TDIBUnit* u) {
  return u && u->Pixels && u->Width > 0 && u->Height > 0 && (u->BytesPerPixel == 3 || u->BytesPerPixel == 4);
}

inline uint8_t* At(TDIBUnit* u, int32_t x, int32_t y) {
  return u->Pixels + size_t(u->Height - 1 - y) * size_t(u->Stride) + size_t(x) * size_t(u->BytesPerPixel);
}

// The rule primitives: a hard wipe below (or, reversed, above) the threshold, or the soft blend.
enum RuleKind { kWipe, kWipeReverse, kSoft };

}  // namespace

void TDIBBox::RuleCommon(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t value, int kind) {
  dst = Screenify(dst);
  if (!IsColour(dst) || !IsColour(src) || !IsColour(bg)) return;
  if (!mask || !mask->Pixels || mask->BytesPerPixel != 1) return;
  tagCLIPAREA c;
  if (!ComputeClip(dst, src, 0, 0, c)) return;
  // The mask and bg are read at the destination coordinates, so both must cover the area.
  if (mask->Width < c.w || mask->Height < c.h) return;
  if (bg->Width < c.w || bg->Height < c.h) return;
  CommitClip(dst, src, c);
  const int32_t db = dst->BytesPerPixel, sb = src->BytesPerPixel, bb = bg->BytesPerPixel;
  // Each row reads only its own rows of src, bg and mask, so the rows are taken in the order
  // they lie in memory (units are bottom-up), which the processor's prefetch follows best.
  for (int32_t r = c.h - 1; r >= 0; --r) {
    uint8_t* d = At(dst, 0, r);
    const uint8_t* s = At(src, 0, r);
    const uint8_t* b = At(bg, 0, r);
    const uint8_t* m = At(mask, 0, r);
    if (kind == kSoft)
      RuleBlendRow(d, s, b, m, c.w, value, db, sb, bb, BlendTable);
    else
      RuleWipeRow(d, s, b, m, c.w, uint32_t(value), kind == kWipeReverse, db, sb, bb);
  }
}

void TDIBBox::RuleWipe(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t threshold) {
  RuleCommon(dst, src, bg, mask, threshold, kWipe);
}

void TDIBBox::RuleWipeReverse(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t threshold) {
  RuleCommon(dst, src, bg, mask, threshold, kWipeReverse);
}

void TDIBBox::RuleBlend(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t level) {
  RuleCommon(dst, src, bg, mask, level, kSoft);
}

// The same blend: the caller passes the old picture as src and the new one as bg.
void TDIBBox::RuleBlendSwapped(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t level) {
  RuleBlend(dst, src, bg, mask, level);
}

void TDIBBox::Mosaic(TDIBUnit* dst, TDIBUnit* src, int32_t size) {
  dst = Screenify(dst);
  src = Screenify(src);
  if (dst == src || !IsColour(dst) || !IsColour(src)) return;
  if (dst->Width != src->Width || dst->Height != src->Height || dst->BitCount() != src->BitCount()) return;
  if (size <= 1) return;
  const int32_t W = dst->Width, H = dst->Height, bpp = dst->BytesPerPixel;
  const int32_t first = size / 2 + 1;
  for (int32_t y0 = 0; y0 < H;) {
    const int32_t y1 = std::min<int64_t>(H, int64_t(y0) + (y0 == 0 ? first : size));
    // The band's first row: each block takes the colour of its top-left source pixel.
    uint8_t* top = At(dst, 0, y0);
    for (int32_t x0 = 0; x0 < W;) {
      const int32_t x1 = std::min<int64_t>(W, int64_t(x0) + (x0 == 0 ? first : size));
      const uint8_t* s = At(src, x0, y0);
      for (uint8_t* d = top + size_t(x0) * bpp; d < top + size_t(x1) * bpp; d += bpp)
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
      x0 = x1;
    }
    for (int32_t y = y0 + 1; y < y1; ++y) {
      uint8_t* d = At(dst, 0, y);
      if (bpp == 3) {
        std::memcpy(d, top, size_t(W) * 3);
      } else {
        // A fourth byte stays the row's own.
        for (int32_t i = 0; i < W; ++i) d[i * 4] = top[i * 4], d[i * 4 + 1] = top[i * 4 + 1], d[i * 4 + 2] = top[i * 4 + 2];
      }
    }
    y0 = y1;
  }
}

void TDIBBox::ShiftRow(TDIBUnit* dst, TDIBUnit* src, int32_t row, int32_t offset) {
  dst = Screenify(dst);
  src = Screenify(src);
  if (dst == src || !IsColour(dst) || !IsColour(src)) return;
  if (dst->Width != src->Width || dst->Height != src->Height || dst->BitCount() != src->BitCount()) return;
  if (row < 0 || row >= dst->Height) return;
  const int32_t w = dst->Width, bpp = dst->BytesPerPixel;
  int32_t o = offset % w;
  if (o < 0) o += w;
  uint8_t* d = At(dst, 0, row);
  const uint8_t* s = At(src, 0, row);
  if (bpp == 3) {
    // dst(i) = src((i + o) mod w): the tail of the source row, then its head.
    std::memcpy(d, s + size_t(o) * 3, size_t(w - o) * 3);
    std::memcpy(d + size_t(w - o) * 3, s, size_t(o) * 3);
    return;
  }
  for (int32_t i = 0; i < w; ++i) {
    int32_t k = o + i;
    if (k >= w) k -= w;
    d[i * 4] = s[k * 4], d[i * 4 + 1] = s[k * 4 + 1], d[i * 4 + 2] = s[k * 4 + 2];
  }
}
