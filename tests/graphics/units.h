// Picture units of any depth for the compositor tests, filled with known bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/dibunit.h"

// A w x h unit of 1, 3 or 4 bytes per pixel. Units of 1 and 4 bytes are made by giving a
// 24-bit allocation large enough for them their own stride and depth.
inline std::unique_ptr<TDIBUnit> MakeUnit(int32_t w, int32_t h, int32_t bytes) {
  auto u = std::make_unique<TDIBUnit>();
  const int32_t stride = (w * bytes + 3) & ~3;
  u->Allocate(bytes == 3 ? w : (stride + 2) / 3 + 1, h, 24);
  u->Width = w;
  u->Stride = stride;
  u->BytesPerPixel = bytes;
  u->FourthByte = bytes == 4 ? 1 : 0;
  u->AlphaFlag = bytes == 4 ? 1 : 0;
  u->Info.bmiHeader.biWidth = w;
  u->Info.bmiHeader.biBitCount = uint16_t(bytes * 8);
  u->Info.bmiHeader.biSizeImage = uint32_t(stride * h);
  return u;
}

inline uint8_t* Px(TDIBUnit* u, int32_t x, int32_t y) {
  return u->Pixels + size_t(u->Height - 1 - y) * size_t(u->Stride) + size_t(x) * size_t(u->BytesPerPixel);
}

inline void SetPx(TDIBUnit* u, int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 0) {
  uint8_t* p = Px(u, x, y);
  p[0] = b, p[1] = g, p[2] = r;
  if (u->BytesPerPixel == 4) p[3] = a;
}

// Every colour byte set to a value made from its position, so that misplaced copies show.
inline void Pattern(TDIBUnit* u, uint8_t seed) {
  for (int32_t y = 0; y < u->Height; ++y)
    for (int32_t x = 0; x < u->Width; ++x)
      for (int32_t k = 0; k < u->BytesPerPixel; ++k) Px(u, x, y)[k] = uint8_t(seed + x * 7 + y * 13 + k * 31);
}

inline bool SamePx(TDIBUnit* a, int32_t ax, int32_t ay, TDIBUnit* b, int32_t bx, int32_t by) {
  const uint8_t* p = Px(a, ax, ay);
  const uint8_t* q = Px(b, bx, by);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}
