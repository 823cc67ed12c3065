// The AVX-512 forms of the blend rows (BW, VL and VBMI). They compute what the AVX2 forms compute,
// with the same exact forms of the table value (see blend_simd.cpp), 64 bytes a step; masked loads
// and stores take the end of a row, so no byte beyond it is read or written, and byte permutes
// spread per-pixel values (alphas, mask bytes, glyph levels) over the bytes of 3- and 4-byte pixels.
// GCC 12's AVX-512 headers start some operations from a deliberately undefined vector, which
// its own uninitialised-use warnings report.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "graphics/blend_rows.h"

namespace {

#define ZAREL_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")))

using Mask = __mmask64;

// The first n bits (n at most 64).
inline Mask First(size_t n) { return n >= 64 ? ~Mask(0) : (Mask(1) << n) - 1; }

ZAREL_AVX512 inline __m512i LoadN(const uint8_t* p, size_t n) { return _mm512_maskz_loadu_epi8(First(n), p); }
ZAREL_AVX512 inline __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
ZAREL_AVX512 inline void StoreN(uint8_t* p, Mask m, __m512i v) { _mm512_mask_storeu_epi8(p, m, v); }

// T[a][x] = (a * x + 127) / 255 for the product p = a * x in a 16-bit lane: (p + 128) * 257 >> 16.
ZAREL_AVX512 inline __m512i TableOf(__m512i p) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(p, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// Per-pixel bytes spread over the bytes of 3- and 4-byte pixels: vector k of a run of 64 pixels
// covers bytes 64k .. 64k + 63, and byte j of it belongs to pixel (64k + j) / size, channel
// (64k + j) % size.
struct Patterns {
  alignas(64) uint8_t pixel[2][4][64];    // [size 3, 4][vector k]
  alignas(64) uint8_t channel[2][4][64];
  alignas(64) uint8_t gather[3][64];  // colour bytes of 4-byte pixels in vectors k, k + 1 to 3-byte vector k
  alignas(64) uint8_t alphas[64];     // fourth bytes of 32 4-byte pixels in two vectors, twice
  Mask checker[3];                 // the bytes the checkerboard writes: 0-2 of each 6, 192 bytes a period
  Patterns() {
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 64; ++j) {
          pixel[b][k][j] = uint8_t((64 * k + j) / (3 + b));
          channel[b][k][j] = uint8_t((64 * k + j) % (3 + b));
        }
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 64; ++j) {
        const int g = 64 * k + j;
        gather[k][j] = uint8_t(g / 3 * 4 + g % 3 - 64 * k);
      }
    for (int j = 0; j < 64; ++j) alphas[j] = uint8_t(j % 32 * 4 + 3);
    for (int k = 0; k < 3; ++k) {
      checker[k] = 0;
      for (int j = 0; j < 64; ++j)
        if ((64 * k + j) % 6 < 3) checker[k] |= Mask(1) << j;
    }
  }
};

const Patterns kP;

ZAREL_AVX512 inline __m512i Pattern(const uint8_t* p) { return _mm512_load_si512(p); }

// Byte i of a 256-byte table held in four vectors t0..t3: two two-table permutes take the value
// for the low seven bits of the index from each half, and the index's top bit picks the half.
ZAREL_AVX512 inline __m512i Look(__m512i i, __m512i t0, __m512i t1, __m512i t2, __m512i t3) {
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(i), _mm512_permutex2var_epi8(t0, i, t1),
                                _mm512_permutex2var_epi8(t2, i, t3));
}

struct ShiftKernel {
  __m512i A, B, A8, B8;
  ZAREL_AVX512 explicit ShiftKernel(int alpha)
      : A(_mm512_set1_epi16(int16_t(alpha))),
        B(_mm512_set1_epi16(int16_t(255 - alpha))),
        A8(_mm512_set1_epi16(int16_t(alpha << 8))),
        B8(_mm512_set1_epi16(int16_t((255 - alpha) << 8))) {}
  // (a * s >> 8) + ((255 - a) * b >> 8): mulhi(s, a << 8) for even bytes, mulhi(s << 8, a) for odd ones.
  ZAREL_AVX512 inline __m512i operator()(__m512i s, __m512i b) const {
    const __m512i lo = _mm512_set1_epi16(0x00FF);
    const __m512i even = _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_and_si512(s, lo), A8),
                                          _mm512_mulhi_epu16(_mm512_and_si512(b, lo), B8));
    const __m512i odd = _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, s), A),
                                         _mm512_mulhi_epu16(_mm512_andnot_si512(lo, b), B));
    return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
  }
};

// Every byte of a span of n bytes.
template <class K>
ZAREL_AVX512 void BlendSpan(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, const K& k) {
  size_t i = 0;
  for (; i + 128 <= n; i += 128) {
    const __m512i v0 = k(Load(s + i), Load(b + i)), v1 = k(Load(s + i + 64), Load(b + i + 64));
    _mm512_storeu_si512(d + i, v0);
    _mm512_storeu_si512(d + i + 64, v1);
  }
  for (; i < n; i += 64) {
    const size_t m = std::min<size_t>(64, n - i);
    StoreN(d + i, First(m), k(LoadN(s + i, m), LoadN(b + i, m)));
  }
}

// Bytes 0-2 of every six of a span of n bytes. Whole vectors are blended whole and merged into
// dst's own bytes, then stored whole (a masked store of every other pixel is much slower); the
// end of the span is stored under its mask, so nothing beyond it is touched.
template <class K>
ZAREL_AVX512 void CheckerSpan(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, const K& k) {
  for (size_t i = 0; i < n; i += 192)
    for (int v = 0; v < 3 && i + 64 * v < n; ++v) {
      const size_t o = i + 64 * size_t(v);
      if (o + 64 <= n) {
        const __m512i blended = k(Load(s + o), Load(b + o));
        _mm512_storeu_si512(d + o, _mm512_mask_blend_epi8(kP.checker[v], Load(d + o), blended));
      } else {
        const size_t m = n - o;
        StoreN(d + o, First(m) & kP.checker[v], k(LoadN(s + o, m), LoadN(b + o, m)));
      }
    }
}

// The constant-alpha rows on 24-bit pixels: every pixel (steps 3) or every other one (steps 6).
// Returns false for rows of other shapes, for the plain row to do.
template <class K>
ZAREL_AVX512 bool ConstantRow(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                            int32_t bgStep, int32_t count, const K& k) {
  const size_t n = VectorSpanOf(src, dst, bg, srcStep, dstStep, bgStep, count);
  if (n == 0) return false;
  dstStep == 3 ? BlendSpan(src, bg, dst, n, k) : CheckerSpan(src, bg, dst, n, k);
  return true;
}

ZAREL_AVX512 void BlendRowMMX512(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep,
                                 int32_t dstStep, int32_t bgStep, int32_t alpha, int32_t count) {
  if (alpha < 0 || alpha > 255 || !ConstantRow(src, dst, bg, srcStep, dstStep, bgStep, count, ShiftKernel(alpha)))
    exact::BlendRowMMX(src, dst, bg, srcStep, dstStep, bgStep, alpha, count);
}

// T[a][s] + T[255 - a][b] as b + T[a][s] - T[a][b], with one alpha for both products: since
// (255 - a) * b + 127 = 255 * b - (a * b - 127), T[255 - a][b] = b - ceil((a * b - 127) / 255)
// = b - T[a][b]. Each byte's value lies in 0..255, so no lane borrows from the next. ae holds the
// alphas of the even bytes, ao8 those of the odd bytes shifted up by 8.
ZAREL_AVX512 inline __m512i MixOneAlpha(__m512i s, __m512i b, __m512i ae, __m512i ao8) {
  const __m512i lo = _mm512_set1_epi16(0x00FF);
  const __m512i even = _mm512_sub_epi16(TableOf(_mm512_mullo_epi16(_mm512_and_si512(s, lo), ae)),
                                        TableOf(_mm512_mullo_epi16(_mm512_and_si512(b, lo), ae)));
  const __m512i odd = _mm512_sub_epi16(TableOf(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, s), ao8)),
                                       TableOf(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, b), ao8)));
  return _mm512_add_epi16(_mm512_add_epi16(b, even), _mm512_slli_epi16(odd, 8));
}

// The soft rule's value T[a][s] + T[255 - a][b] as b + T[a][s] - T[a][b] (see MixOneAlpha), with
// each product and its division from one rounding multiply, (x * w + 16384) >> 15 for 16-bit
// lanes x and w: for every alpha a there is a weight w with T[a][x] equal to it for every byte x,
// the smallest being the largest over x of ceil((32768 * T[a][x] - 16384) / x); its high byte is
// a >> 1 and its low byte is in the table.
struct RuleWeights {
  alignas(64) uint8_t low[256];
  // Indexes of two-source permutes from (low bytes, high bytes) of 64 pixels' weights to the
  // 16-bit lanes of the even and of the odd colour bytes of each of their three vectors.
  alignas(64) uint8_t even[3][64];
  alignas(64) uint8_t odd[3][64];
  RuleWeights() {
    for (int a = 0; a < 256; ++a) {
      int w = 0;
      for (int x = 1; x < 256; ++x) {
        const int t = (a * x + 127) / 255, num = 32768 * t - 16384;
        w = std::max(w, num <= 0 ? -(-num / x) : (num + x - 1) / x);
      }
      low[a] = uint8_t(w);
    }
    for (int v = 0; v < 3; ++v)
      for (int j = 0; j < 32; ++j) {
        const int e = (64 * v + 2 * j) / 3, o = (64 * v + 2 * j + 1) / 3;
        even[v][2 * j] = uint8_t(e);
        even[v][2 * j + 1] = uint8_t(64 + e);
        odd[v][2 * j] = uint8_t(o);
        odd[v][2 * j + 1] = uint8_t(64 + o);
      }
  }
};

const RuleWeights kW;

// b + T[a][s] - T[a][b] for the 64 bytes of s and b, each table value a rounding multiply by the
// weights of the even bytes' alphas (we) and of the odd bytes' alphas (wo).
ZAREL_AVX512 inline __m512i MixRounded(__m512i sv, __m512i bv, __m512i we, __m512i wo) {
  const __m512i lo = _mm512_set1_epi16(0x00FF);
  const __m512i de = _mm512_sub_epi16(_mm512_mulhrs_epi16(_mm512_and_si512(sv, lo), we),
                                      _mm512_mulhrs_epi16(_mm512_and_si512(bv, lo), we));
  const __m512i dd = _mm512_sub_epi16(_mm512_mulhrs_epi16(_mm512_srli_epi16(sv, 8), wo),
                                      _mm512_mulhrs_epi16(_mm512_srli_epi16(bv, 8), wo));
  return _mm512_add_epi16(_mm512_add_epi16(bv, de), _mm512_slli_epi16(dd, 8));
}

// The constant-alpha table value T[a][s] + T[255 - a][b] from two rounding multiplies a byte
// (see MixRounded), with the one weight of a.
struct RoundedKernel {
  __m512i w;
  ZAREL_AVX512 explicit RoundedKernel(int32_t alpha)
      : w(_mm512_set1_epi16(int16_t((alpha >> 1) << 8 | kW.low[alpha]))) {}
  ZAREL_AVX512 inline __m512i operator()(__m512i s, __m512i b) const { return MixRounded(s, b, w, w); }
};

ZAREL_AVX512 void BlendRowOfTable512(int32_t alpha, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src,
                                     uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                                     int32_t bgStep, int32_t count) {
  // The rows are the blend table's own pair for alpha (checked by the caller).
  if (alpha < 0 || alpha > 255 || !ConstantRow(src, dst, bg, srcStep, dstStep, bgStep, count, RoundedKernel(alpha)))
    exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

struct SoftRuleKernel {
  __m512i up, down, w0, w1, w2, w3, even[3], odd[3];
  ZAREL_AVX512 explicit SoftRuleKernel(int32_t level)
      : up(_mm512_set1_epi8(char(uint8_t(std::clamp<int64_t>(level, 0, 255))))),
        down(_mm512_set1_epi8(char(uint8_t(std::clamp<int64_t>(-int64_t(level), 0, 255))))),
        w0(Pattern(kW.low)), w1(Pattern(kW.low + 64)), w2(Pattern(kW.low + 128)), w3(Pattern(kW.low + 192)),
        even{Pattern(kW.even[0]), Pattern(kW.even[1]), Pattern(kW.even[2])},
        odd{Pattern(kW.odd[0]), Pattern(kW.odd[1]), Pattern(kW.odd[2])} {}

  // 64 3-byte pixels (Whole), or the first nb bytes of them, from their 64 mask bytes m:
  // a = clamp(m + level, 0, 255) as a saturating byte addition and subtraction.
  template <bool Whole>
  ZAREL_AVX512 inline void Block(uint8_t* d, const uint8_t* s, const uint8_t* b, __m512i m, size_t nb) const {
    const __m512i a = _mm512_subs_epu8(_mm512_adds_epu8(m, up), down);
    const __m512i wl = Look(a, w0, w1, w2, w3);
    const __m512i wh = _mm512_and_si512(_mm512_srli_epi16(a, 1), _mm512_set1_epi8(0x7F));
    for (int v = 0; v < 3; ++v) {
      const size_t at = 64 * size_t(v);
      if (!Whole && at >= nb) break;
      const size_t n = Whole ? 64 : std::min<size_t>(64, nb - at);
      const __m512i sv = Whole ? Load(s + at) : LoadN(s + at, n), bv = Whole ? Load(b + at) : LoadN(b + at, n);
      const __m512i we = _mm512_permutex2var_epi8(wl, even[v], wh), wo = _mm512_permutex2var_epi8(wl, odd[v], wh);
      const __m512i r = MixRounded(sv, bv, we, wo);
      if (Whole)
        _mm512_storeu_si512(d + at, r);
      else
        StoreN(d + at, First(n), r);
    }
  }
};

// 64 32-bit pixels of a picture over 3-byte ones (Whole), or the first n of them: the picture's
// colours gathered into the layout of the 3-byte pixels (vector v of the 192 bytes from picture
// vectors v and v + 1) and its 64 alphas into one vector, whose weights are spread over the
// colour bytes as the soft rule's; then b + T[a][p] - T[a][b] for each byte, each table value
// from one rounding multiply. No arithmetic is spent on fourth bytes, and each vector stored is
// 64 whole bytes of the result.
template <bool Whole>
ZAREL_AVX512 inline void CompositeBlock3(uint8_t* d, const uint8_t* b, const uint8_t* pic, size_t n) {
  __m512i p[4];
  for (int v = 0; v < 4; ++v)
    p[v] = Whole ? Load(pic + 64 * v) : LoadN(pic + 64 * v, n * 4 > 64 * size_t(v) ? n * 4 - 64 * size_t(v) : 0);
  const __m512i alphas = Pattern(kP.alphas);
  const __m512i a = _mm512_mask_blend_epi8(0xFFFFFFFF00000000ull, _mm512_permutex2var_epi8(p[0], alphas, p[1]),
                                           _mm512_permutex2var_epi8(p[2], alphas, p[3]));
  const __m512i wl = Look(a, Pattern(kW.low), Pattern(kW.low + 64), Pattern(kW.low + 128),
                                        Pattern(kW.low + 192));
  const __m512i wh = _mm512_and_si512(_mm512_srli_epi16(a, 1), _mm512_set1_epi8(0x7F));
  const size_t nb = n * 3;
  for (int v = 0; v < 3; ++v) {
    const size_t at = 64 * size_t(v);
    if (!Whole && at >= nb) break;
    const size_t m = Whole ? 64 : std::min<size_t>(64, nb - at);
    const __m512i sv = _mm512_permutex2var_epi8(p[v], Pattern(kP.gather[v]), p[v + 1]);
    const __m512i bv = Whole ? Load(b + at) : LoadN(b + at, m);
    const __m512i we = _mm512_permutex2var_epi8(wl, Pattern(kW.even[v]), wh);
    const __m512i wo = _mm512_permutex2var_epi8(wl, Pattern(kW.odd[v]), wh);
    const __m512i r = MixRounded(sv, bv, we, wo);
    if (Whole)
      _mm512_storeu_si512(d + at, r);
    else
      StoreN(d + at, First(m), r);
  }
}

// pic (32-bit) over bg into dst; dst and bg both of `bytes` (3 or 4) bytes. 3-byte pixels go 64
// a step, 4-byte ones 16. alpha 0 gives bg exactly, as T[0][x] = 0 and T[255][x] = x.
ZAREL_AVX512 void CompositeRow512(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count,
                                  int32_t dstBytes, int32_t bgBytes, const TBlendTable& T) {
  if (dstBytes != bgBytes || (dstBytes != 3 && dstBytes != 4))
    return exact::CompositeRow(dst, bg, pic, count, dstBytes, bgBytes, T);
  if (dstBytes == 3) {
    // The first pixels up to the one whose dst starts a 64-byte line (3 * 43 = 1 mod 64).
    const int32_t head = int32_t(((0 - reinterpret_cast<uintptr_t>(dst)) * 43) % 64);
    int32_t i = std::min(head, count);
    if (i > 0) CompositeBlock3<false>(dst, bg, pic, size_t(i));
    for (; i + 64 <= count; i += 64)
      CompositeBlock3<true>(dst + size_t(i) * 3, bg + size_t(i) * 3, pic + size_t(i) * 4, 64);
    if (i < count)
      CompositeBlock3<false>(dst + size_t(i) * 3, bg + size_t(i) * 3, pic + size_t(i) * 4, size_t(count - i));
    return;
  }
  const __m512i alphas = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
  const Mask colours = 0x7777777777777777ull;  // bytes 0-2 of each 4
  for (int32_t i = 0; i < count; i += 16) {
    const size_t n = size_t(std::min<int32_t>(16, count - i));
    const __m512i p = LoadN(pic + size_t(i) * 4, n * 4);
    const __m512i g = LoadN(bg + size_t(i) * 4, n * 4);
    const __m512i a = _mm512_shuffle_epi8(p, alphas);
    const __m512i lo = _mm512_set1_epi16(0x00FF);
    const __m512i ae = _mm512_and_si512(a, lo), ao8 = _mm512_andnot_si512(lo, a);
    StoreN(dst + size_t(i) * 4, First(n * 4) & colours, MixOneAlpha(p, g, ae, ao8));
  }
}

// Whether the n bytes from p and the n bytes from q have none in common.
inline bool Apart(const uint8_t* p, const uint8_t* q, size_t n) {
  const auto a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(q);
  return a + n <= b || b + n <= a;
}

// The soft rule on 3-byte pixels, 64 a step. The end of a row of 64 pixels or more is one more
// whole step over its last 64 pixels, when dst shares no byte with src or bg (the pixels it
// does again read only src and bg); otherwise, and for shorter rows, masked loads and stores.
ZAREL_AVX512 void RuleBlendRow512(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                  int32_t count, int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes,
                                  const TBlendTable& T) {
  if (dstBytes != 3 || srcBytes != 3 || bgBytes != 3)
    return exact::RuleBlendRow(dst, src, bg, mask, count, level, dstBytes, srcBytes, bgBytes, T);
  if (count <= 0) return;
  const SoftRuleKernel k(level);
  int32_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const size_t o = size_t(i) * 3;
    k.Block<true>(dst + o, src + o, bg + o, Load(mask + i), 192);
  }
  if (i == count) return;
  const size_t bytes = size_t(count) * 3;
  if (count >= 64 && Apart(dst, src, bytes) && Apart(dst, bg, bytes)) {
    const size_t o = size_t(count - 64) * 3;
    k.Block<true>(dst + o, src + o, bg + o, Load(mask + count - 64), 192);
  } else {
    const size_t n = size_t(count - i), o = size_t(i) * 3;
    k.Block<false>(dst + o, src + o, bg + o, LoadN(mask + i, n), n * 3);
  }
}

ZAREL_AVX512 void RuleWipeRow512(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                 int32_t count, uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes,
                                 int32_t bgBytes) {
  if (dstBytes != 3 || srcBytes != 3 || bgBytes != 3)
    return exact::RuleWipeRow(dst, src, bg, mask, count, threshold, reverse, dstBytes, srcBytes, bgBytes);
  const WipeTest w = WipeTestOf(threshold, reverse);
  const __m512i lim = _mm512_set1_epi8(char(w.limit)), ones = _mm512_set1_epi8(-1);
  const __m512i i0 = Pattern(kP.pixel[0][0]), i1 = Pattern(kP.pixel[0][1]), i2 = Pattern(kP.pixel[0][2]);
  for (int32_t i = 0; i < count; i += 64) {
    const size_t n = size_t(std::min<int32_t>(64, count - i)), nb = n * 3, o = size_t(i) * 3;
    Mask take = w.kind == WipeTest::AllSource ? ~Mask(0) : 0;
    if (w.kind == WipeTest::Compare) {
      take = _mm512_cmple_epu8_mask(LoadN(mask + i, n), lim);
      if (w.invert) take = ~take;
    }
    const __m512i sel = _mm512_maskz_mov_epi8(take, ones);
    const __m512i e[3] = {_mm512_permutexvar_epi8(i0, sel), _mm512_permutexvar_epi8(i1, sel),
                          _mm512_permutexvar_epi8(i2, sel)};
    for (int v = 0; v < 3 && size_t(64 * v) < nb; ++v) {
      const size_t at = o + 64 * size_t(v), m = std::min<size_t>(64, nb - 64 * size_t(v));
      const Mask fromSrc = _mm512_movepi8_mask(e[v]);
      StoreN(dst + at, First(m), _mm512_mask_blend_epi8(fromSrc, LoadN(bg + at, m), LoadN(src + at, m)));
    }
  }
}

// T[a][c] for the 64 alphas a (bytes) and one value c.
ZAREL_AVX512 inline __m512i TableBytes(__m512i a, int c) {
  const __m512i lo = _mm512_set1_epi16(0x00FF);
  const __m512i even = TableOf(_mm512_mullo_epi16(_mm512_and_si512(a, lo), _mm512_set1_epi16(int16_t(c))));
  const __m512i odd = TableOf(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, a), _mm512_set1_epi16(int16_t(c << 8))));
  return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
}

// Glyph levels over 3- or 4-byte pixels, 64 bytes a step. With k = min(level, 63) the colour's
// part T[4k][colour] comes from a 64-entry table per channel, and 255 - 4k from another; the
// pixel's part T[255 - 4k][pixel] is computed. A fourth byte takes 255 + T[0][pixel] = 255.
struct GlyphColour {
  __m512i t0, t1, t2;  // T[4k][colour] for k = 0 .. 63, per channel
};

ZAREL_AVX512 inline __m512i GlyphAlphas() {
  alignas(64) uint8_t steps[64];
  for (int j = 0; j < 64; ++j) steps[j] = uint8_t(4 * j);
  return Pattern(steps);
}

ZAREL_AVX512 inline GlyphColour GlyphColourOf(__m512i alphas, const uint8_t* colour) {
  return {TableBytes(alphas, colour[0]), TableBytes(alphas, colour[1]), TableBytes(alphas, colour[2])};
}

// Where the bytes of one vector of a row lie in their pixels.
struct GlyphLanes {
  __m512i second;  // 64 on channel 1 (the second table of a two-table permute)
  Mask third;      // channel 2
  Mask fourth;     // the fourth byte
  __m512i ring;    // the edge colour, 255 in the fourth byte
};

ZAREL_AVX512 inline GlyphLanes GlyphLanesOf(const uint8_t* channels, __m512i palette) {
  const __m512i ch = Pattern(channels);
  return {_mm512_maskz_mov_epi8(_mm512_cmpeq_epi8_mask(ch, _mm512_set1_epi8(1)), _mm512_set1_epi8(64)),
          _mm512_cmpeq_epi8_mask(ch, _mm512_set1_epi8(2)), _mm512_cmpeq_epi8_mask(ch, _mm512_set1_epi8(3)),
          _mm512_permutexvar_epi8(ch, palette)};
}

ZAREL_AVX512 inline __m512i EdgePalette(const uint8_t* edge) {
  return _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          int32_t(0xFF000000u) | (edge ? edge[2] << 16 | edge[1] << 8 | edge[0] : 0));
}

// One glyph pass over the 64 bytes x whose pixels have the levels lv: levels of 2 and more blend
// the colour in (rest holds 255 - 4k for k = 0 .. 63); other bytes stay. No branches on the masks:
// glyph rows vary too much for them to be predicted.
ZAREL_AVX512 inline __m512i GlyphBlend(__m512i x, __m512i lv, const GlyphColour& c, const GlyphLanes& l,
                                       __m512i rest) {
  const __m512i lo = _mm512_set1_epi16(0x00FF), c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257);
  const Mask blend = _mm512_cmpge_epu8_mask(lv, _mm512_set1_epi8(2));
  const __m512i kk = _mm512_min_epu8(lv, _mm512_set1_epi8(63));
  __m512i part = _mm512_permutex2var_epi8(c.t0, _mm512_or_si512(kk, l.second), c.t1);
  part = _mm512_mask_permutexvar_epi8(part, l.third, kk, c.t2);
  part = _mm512_mask_mov_epi8(part, l.fourth, _mm512_set1_epi8(-1));
  const __m512i w = _mm512_maskz_permutexvar_epi8(~l.fourth, kk, rest);  // 255 - 4k, 0 on a fourth byte
  const __m512i even = _mm512_mulhi_epu16(
      _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(x, lo), _mm512_and_si512(w, lo)), c128), c257);
  const __m512i odd = _mm512_mulhi_epu16(
      _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, x), _mm512_andnot_si512(lo, w)), c128), c257);
  return _mm512_mask_mov_epi8(x, blend, _mm512_add_epi8(part, _mm512_or_si512(even, _mm512_slli_epi16(odd, 8))));
}

ZAREL_AVX512 void GlyphRows512(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                               int32_t rows, int32_t bytes, const uint8_t* colour, const uint8_t* edge,
                               const TBlendTable& T) {
  if (bytes != 3 && bytes != 4)
    return exact::GlyphRows(dst, dstStep, levels, pitch, count, rows, bytes, colour, edge, T);
  if (count <= 0) return;
  const int b = bytes - 3;
  const __m512i alphas = GlyphAlphas(), rest = _mm512_sub_epi8(_mm512_set1_epi8(-1), alphas);
  const GlyphColour ink = GlyphColourOf(alphas, colour);
  const __m512i palette = EdgePalette(edge), one = _mm512_set1_epi8(1);
  // Per vector of 64 pixels' bytes: the pixel of each byte and where the byte lies in it.
  __m512i pix[4];
  GlyphLanes lanes[4];
  for (int v = 0; v < bytes; ++v) {
    pix[v] = Pattern(kP.pixel[b][v]);
    lanes[v] = GlyphLanesOf(kP.channel[b][v], palette);
  }
  const size_t rowBytes = size_t(count) * size_t(bytes);
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* d = dst + r * dstStep;
    const uint8_t* l = levels + size_t(r) * pitch;
    for (size_t i = 0; i < size_t(count); i += 64, d += 64 * size_t(bytes)) {
      const size_t left = rowBytes - i * size_t(bytes);
      const __m512i lev = LoadN(l + i, size_t(count) - i);
      for (int v = 0; v < bytes && size_t(64 * v) < left; ++v) {
        const size_t at = 64 * size_t(v);
        const Mask inside = First(left - at);
        const __m512i lv = _mm512_permutexvar_epi8(pix[v], lev);
        __m512i x = GlyphBlend(_mm512_maskz_loadu_epi8(inside, d + at), lv, ink, lanes[v], rest);
        if (edge) x = _mm512_mask_mov_epi8(x, _mm512_cmpeq_epi8_mask(lv, one), lanes[v].ring);
        StoreN(d + at, inside, x);
      }
    }
  }
}

// Two rows of up to 32 pixels as planes, one vector a channel: lanes 0-31 hold the pixels of the
// upper row, lanes 32-63 those of the lower one. A row is read as up to 128 bytes in two vectors.
struct PlanePatterns {
  alignas(64) uint8_t gather[2][4][64];  // [size 3, 4][channel]: the byte of each lane's pixel in its row
  alignas(64) uint8_t first[2][2][64];   // [size][vector of the row]: the lane of each byte of channel 0
                                         // in the first plane or of channel 1 in the second (64 on)
  alignas(64) uint8_t pixel[2][2][64];   // [size][vector of the row]: the lane of each byte
  Mask channel2[2][2], channel3[2][2];   // the bytes of channels 2 and 3
  // The glyph columns p - 2, p - 1 and p of each lane's pixel p, from the upper row's levels
  // (lanes 0-31) or the lower row's (64 on); columns -2 and -1 wrap to the empty lanes 62 and 63.
  alignas(64) uint8_t before[64], at[64], after[64];
  PlanePatterns() {
    for (int b = 0; b < 2; ++b) {
      const int bytes = 3 + b;
      for (int ch = 0; ch < 4; ++ch)
        for (int j = 0; j < 64; ++j) gather[b][ch][j] = uint8_t(j % 32 * bytes + ch);
      for (int o = 0; o < 2; ++o) {
        channel2[b][o] = channel3[b][o] = 0;
        for (int j = 0; j < 64; ++j) {
          const int p = (64 * o + j) / bytes, ch = (64 * o + j) % bytes;
          first[b][o][j] = uint8_t((p + (ch == 1 ? 64 : 0)) & 127);
          pixel[b][o][j] = uint8_t(p & 63);
          if (ch == 2) channel2[b][o] |= Mask(1) << j;
          if (ch == 3) channel3[b][o] |= Mask(1) << j;
        }
      }
    }
    for (int j = 0; j < 64; ++j) {
      const int p = j % 32, lower = j < 32 ? 0 : 64;
      before[j] = uint8_t(lower + ((p - 2) & 63));
      at[j] = uint8_t(lower + ((p - 1) & 63));
      after[j] = uint8_t(lower + p);
    }
  }
};

const PlanePatterns kPlanes;

// One glyph pass over the colour planes of 64 pixels with the levels lv: levels of 2 and more
// blend in the colour whose parts tab holds per channel; written collects the pixels blended.
ZAREL_AVX512 inline void PlanePass(__m512i* plane, Mask& written, __m512i lv, const __m512i* tab, __m512i rest) {
  const __m512i lo = _mm512_set1_epi16(0x00FF), c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257);
  const Mask blend = _mm512_cmpge_epu8_mask(lv, _mm512_set1_epi8(2));
  const __m512i kk = _mm512_min_epu8(lv, _mm512_set1_epi8(63));
  const __m512i w = _mm512_permutexvar_epi8(kk, rest);
  const __m512i we = _mm512_and_si512(w, lo), wo = _mm512_andnot_si512(lo, w);
  for (int ch = 0; ch < 3; ++ch) {
    const __m512i x = plane[ch];
    const __m512i even =
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(x, lo), we), c128), c257);
    const __m512i odd =
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mulhi_epu16(_mm512_andnot_si512(lo, x), wo), c128), c257);
    plane[ch] = _mm512_mask_add_epi8(x, blend, _mm512_permutexvar_epi8(kk, tab[ch]),
                                     _mm512_or_si512(even, _mm512_slli_epi16(odd, 8)));
  }
  written |= blend;
}

// The levels of glyph row r, none outside the glyph.
ZAREL_AVX512 inline __m512i GlyphRowOf(const uint8_t* levels, size_t pitch, int32_t count, int32_t rows, int32_t r) {
  return r >= 0 && r < rows ? LoadN(levels + size_t(r) * pitch, size_t(count)) : _mm512_setzero_si512();
}

// The five passes of an outlined glyph in one sweep, two rows at a time: the rows' pixels are
// split into colour planes, take the four outline passes and the glyph in their order, and are
// put back. Region row q takes glyph rows q - 2 (the pass one down), q - 1 (one right, one left,
// the glyph) and q (one up); pixel p takes glyph columns p - 2 (one right), p - 1 and p (one
// left). Glyphs up to 30 pixels wide, so that a row with the pixel around it fits 32 lanes;
// wider ones take the five passes.
ZAREL_AVX512 void OutlinedGlyphRows512(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch,
                                       int32_t count, int32_t rows, int32_t bytes, const uint8_t* outline,
                                       const uint8_t* colour, const uint8_t* edge, const TBlendTable& T) {
  if (count > 30 || (bytes != 3 && bytes != 4))
    return OutlinedGlyphPasses(GlyphRows512, dst, dstStep, levels, pitch, count, rows, bytes, outline, colour, edge,
                               T);
  if (count <= 0 || rows <= 0) return;
  const int b = bytes - 3;
  const __m512i alphas = GlyphAlphas(), rest = _mm512_sub_epi8(_mm512_set1_epi8(-1), alphas);
  const __m512i line[3] = {TableBytes(alphas, outline[0]), TableBytes(alphas, outline[1]),
                           TableBytes(alphas, outline[2])};
  const __m512i ink[3] = {TableBytes(alphas, colour[0]), TableBytes(alphas, colour[1]), TableBytes(alphas, colour[2])};
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi8(1), half = _mm512_set1_epi8(32);
  const __m512i before = Pattern(kPlanes.before), at = Pattern(kPlanes.at), after = Pattern(kPlanes.after);
  const size_t rowBytes = size_t(count + 2) * size_t(bytes);
  const Mask inside[2] = {First(rowBytes), rowBytes > 64 ? First(rowBytes - 64) : 0};
  const Mask lower = ~Mask(0) << 32;
  __m512i g0 = zero, g1 = zero;  // glyph rows q - 2 .. q + 1
  __m512i g2 = GlyphRowOf(levels, pitch, count, rows, 0), g3 = GlyphRowOf(levels, pitch, count, rows, 1);
  const int32_t height = rows + 2;
  for (int32_t q = 0; q < height; q += 2) {
    uint8_t* const d[2] = {dst + q * dstStep, q + 1 < height ? dst + (q + 1) * dstStep : nullptr};
    __m512i in[2][2];  // [row][vector]
    for (int h = 0; h < 2; ++h)
      for (int o = 0; o < 2; ++o) in[h][o] = d[h] && inside[o] ? _mm512_maskz_loadu_epi8(inside[o], d[h] + 64 * o) : zero;
    __m512i plane[4];
    for (int ch = 0; ch < bytes; ++ch) {
      const __m512i idx = Pattern(kPlanes.gather[b][ch]);
      plane[ch] = _mm512_mask_blend_epi8(lower, _mm512_permutex2var_epi8(in[0][0], idx, in[0][1]),
                                         _mm512_permutex2var_epi8(in[1][0], idx, in[1][1]));
    }
    Mask written = 0;
    PlanePass(plane, written, _mm512_permutex2var_epi8(g1, before, g2), line, rest);  // one right
    PlanePass(plane, written, _mm512_permutex2var_epi8(g0, at, g1), line, rest);      // one down
    PlanePass(plane, written, _mm512_permutex2var_epi8(g1, after, g2), line, rest);   // one left
    PlanePass(plane, written, _mm512_permutex2var_epi8(g2, at, g3), line, rest);      // one up
    const __m512i lv = _mm512_permutex2var_epi8(g1, at, g2);
    PlanePass(plane, written, lv, ink, rest);
    if (edge) {
      const Mask ring = _mm512_cmpeq_epi8_mask(lv, one);
      for (int ch = 0; ch < 3; ++ch) plane[ch] = _mm512_mask_mov_epi8(plane[ch], ring, _mm512_set1_epi8(char(edge[ch])));
      written |= ring;
    }
    if (bytes == 4) plane[3] = _mm512_mask_mov_epi8(plane[3], written, _mm512_set1_epi8(-1));
    for (int h = 0; h < 2; ++h)
      for (int o = 0; o < 2; ++o) {
        if (!d[h] || !inside[o]) continue;
        const __m512i shift = h ? half : zero;
        const __m512i idx = _mm512_add_epi8(Pattern(kPlanes.pixel[b][o]), shift);
        __m512i out = _mm512_permutex2var_epi8(plane[0], _mm512_add_epi8(Pattern(kPlanes.first[b][o]), shift), plane[1]);
        out = _mm512_mask_permutexvar_epi8(out, kPlanes.channel2[b][o], idx, plane[2]);
        if (bytes == 4) out = _mm512_mask_permutexvar_epi8(out, kPlanes.channel3[b][o], idx, plane[3]);
        StoreN(d[h] + 64 * o, inside[o], out);
      }
    g0 = g2;
    g1 = g3;
    g2 = GlyphRowOf(levels, pitch, count, rows, q + 2);
    g3 = GlyphRowOf(levels, pitch, count, rows, q + 3);
  }
}

}  // namespace

const RowSet kAvx512Rows = {BlendRowOfTable512, BlendRowMMX512,  CompositeRow512,
                            RuleBlendRow512,    RuleWipeRow512, GlyphRows512,    OutlinedGlyphRows512};
