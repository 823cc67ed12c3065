// The entry points of the blend rows, with AVX2 forms chosen at run time. Every vector form
// gives the same bytes as its plain form in blend.cpp:
// - the table value T[a][b] = (a * b + 127) / 255 is computed as ((y + (y >> 8)) >> 8) with
//   y = a * b + 128, which equals the division for every product of two bytes (with y = a * b + 127
//   instead it is one short for 128 of the 65536 pairs, T[1][128] among them);
// - the fast constant-alpha row is (a * s >> 8) + ((255 - a) * b >> 8) in 16-bit lanes.
// The vector loops work on whole groups of pixels and leave the rest of a row to the plain
// forms, and never read or write a byte beyond the row's last colour byte.
#include <immintrin.h>

#include <cstring>

#include "graphics/blend_rows.h"

namespace {

#define ZAREL_AVX2 __attribute__((target("avx2")))

// T[a][b] + T[255 - a][c] in 16-bit lanes, for bytes widened to 16 bits.
ZAREL_AVX2 inline __m256i Div255(__m256i x) {
  const __m256i y = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(y, _mm256_srli_epi16(y, 8)), 8);
}

ZAREL_AVX2 inline __m128i Div255(__m128i x) {
  const __m128i y = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
}

// 32 bytes s over b with per-byte alphas a (bytes): T[a][s] + T[255 - a][b].
ZAREL_AVX2 inline __m256i Mix(__m256i s, __m256i b, __m256i a) {
  const __m256i z = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i alo = _mm256_unpacklo_epi8(a, z), ahi = _mm256_unpackhi_epi8(a, z);
  const __m256i lo = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, z), alo)),
                                      Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(b, z), _mm256_sub_epi16(full, alo))));
  const __m256i hi = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, z), ahi)),
                                      Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(b, z), _mm256_sub_epi16(full, ahi))));
  return _mm256_packus_epi16(lo, hi);
}

ZAREL_AVX2 inline __m128i Mix(__m128i s, __m128i b, __m128i a) {
  const __m128i z = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i alo = _mm_unpacklo_epi8(a, z), ahi = _mm_unpackhi_epi8(a, z);
  const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), alo)),
                                   Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(b, z), _mm_sub_epi16(full, alo))));
  const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), ahi)),
                                   Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(b, z), _mm_sub_epi16(full, ahi))));
  return _mm_packus_epi16(lo, hi);
}

// Constant-alpha blend of n contiguous bytes; returns how many were done (a multiple of 32).
ZAREL_AVX2 size_t BlendBytesTable(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, int alpha) {
  const __m256i a = _mm256_set1_epi8(char(alpha));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Mix(vs, vb, a));
  }
  return i;
}

ZAREL_AVX2 size_t BlendBytesShift(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, int alpha) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i A = _mm256_set1_epi16(int16_t(alpha)), B = _mm256_set1_epi16(int16_t(255 - alpha));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vs, z), A), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, z), B), 8));
    const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vs, z), A), 8),
                                        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, z), B), 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// Eight 24-bit pixels (24 bytes) spread to one pixel per dword, the fourth byte zero.
ZAREL_AVX2 inline __m256i Load24(const uint8_t* p) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));                       // bytes 0..15
  const __m128i hi = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 4);  // bytes 12..23
  const __m256i shuf = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                        0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm256_shuffle_epi8(_mm256_setr_m128i(lo, hi), shuf);
}

// The colour bytes of eight pixels, one per dword, stored as exactly 24 bytes.
ZAREL_AVX2 inline void Store24(uint8_t* p, __m256i v) {
  const __m256i shuf = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i packed = _mm256_shuffle_epi8(v, shuf);
  const __m128i lo = _mm256_castsi256_si128(packed), hi = _mm256_extracti128_si256(packed, 1);
  // The 16-byte store's last four bytes are rewritten at once by the upper half.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), lo);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12), hi);
  const int32_t last = _mm_extract_epi32(hi, 2);
  std::memcpy(p + 20, &last, 4);
}

// pic (32-bit) over bg into dst, eight pixels at a time; dst and bg both 3 or both 4 bytes.
ZAREL_AVX2 int32_t CompositeFast(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t bytes) {
  const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,  //
                                          3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m256i fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pic + size_t(i) * 4));
    const __m256i a = _mm256_shuffle_epi8(p, alphas);
    if (bytes == 3) {
      Store24(dst + size_t(i) * 3, Mix(p, Load24(bg + size_t(i) * 3), a));
    } else {
      const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bg + size_t(i) * 4));
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + size_t(i) * 4));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + size_t(i) * 4), _mm256_blendv_epi8(Mix(p, g, a), old, fourth));
    }
  }
  return i;
}

// Sixteen per-pixel bytes spread over the 48 bytes of sixteen 24-bit pixels.
struct Spread48 {
  __m256i first;  // bytes 0..31
  __m128i last;   // bytes 32..47
};

ZAREL_AVX2 inline Spread48 Spread(__m128i v) {
  const __m128i s0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i s1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i s2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  return {_mm256_setr_m128i(_mm_shuffle_epi8(v, s0), _mm_shuffle_epi8(v, s1)), _mm_shuffle_epi8(v, s2)};
}

ZAREL_AVX2 int32_t RuleBlendFast(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                 int32_t count, int32_t level) {
  // Mask values lie in 0..255, so a level beyond +-256 acts as +-256.
  const int16_t l = int16_t(level < -256 ? -256 : level > 256 ? 256 : level);
  const __m128i z = _mm_setzero_si128(), L = _mm_set1_epi16(l);
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    const __m128i a = _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(m, z), L), _mm_add_epi16(_mm_unpackhi_epi8(m, z), L));
    const Spread48 e = Spread(a);
    const size_t o = size_t(i) * 3;
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + o));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bg + o));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + o + 32));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bg + o + 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o), Mix(s0, b0, e.first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + 32), Mix(s1, b1, e.last));
  }
  return i;
}

ZAREL_AVX2 int32_t RuleWipeFast(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                int32_t count, uint32_t threshold, bool reverse) {
  // m < t is m <= t - 1; m > t is not m <= t. Thresholds outside 1..255 (or 0..254) select
  // the same picture everywhere.
  bool all = false, none = false;
  uint8_t limit = 0;
  if (!reverse) {
    if (threshold == 0) none = true;
    else if (threshold > 255) all = true;
    else limit = uint8_t(threshold - 1);
  } else {
    if (threshold >= 255) none = true;
    else limit = uint8_t(threshold);
  }
  const __m128i lim = _mm_set1_epi8(char(limit));
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i sel;
    if (all || none) {
      sel = all ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    } else {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
      const __m128i le = _mm_cmpeq_epi8(_mm_min_epu8(m, lim), m);
      sel = reverse ? _mm_xor_si128(le, _mm_set1_epi8(-1)) : le;
    }
    const Spread48 e = Spread(sel);
    const size_t o = size_t(i) * 3;
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + o));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bg + o));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + o + 32));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bg + o + 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o), _mm256_blendv_epi8(b0, s0, e.first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + 32), _mm_blendv_epi8(b1, s1, e.last));
  }
  return i;
}

// The table rows T[a] for the alpha they stand for, to tell whether a caller's rows are the table's.
struct CanonicalRows {
  uint8_t T[256][256];
  CanonicalRows() {
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) T[a][b] = uint8_t((a * b + 127) / 255);
  }
};

const CanonicalRows& Canonical() {
  static const CanonicalRows rows;
  return rows;
}

}  // namespace

bool HasFastRows() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T) {
  // A transparent pixel leaves dst as it is, which is also what the blend gives for alpha 0.
  CompositeRow(dst, dst, src, count, 3 + dstExtra, 3 + dstExtra, T);
}

void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  // The vector form computes the table's values, so it runs only for the table's own rows.
  const int alpha = rowA[255];
  if (HasFastRows() && srcStep == 3 && dstStep == 3 && bgStep == 3 && count > 10 &&
      std::memcmp(rowA, Canonical().T[alpha], 256) == 0 && std::memcmp(rowB, Canonical().T[255 - alpha], 256) == 0) {
    const size_t done = BlendBytesTable(src, bg, dst, size_t(count) * 3, alpha);
    const size_t n = size_t(count) * 3;
    for (size_t i = done; i < n; ++i) dst[i] = uint8_t(rowA[src[i]] + rowB[bg[i]]);
    return;
  }
  exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count) {
  if (HasFastRows() && srcStep == 3 && dstStep == 3 && bgStep == 3 && alpha >= 0 && alpha <= 255) {
    const size_t n = size_t(count) * 3;
    const size_t done = BlendBytesShift(src, bg, dst, n, alpha);
    for (size_t i = done; i < n; ++i) dst[i] = uint8_t((alpha * src[i] >> 8) + ((255 - alpha) * bg[i] >> 8));
    return;
  }
  exact::BlendRowMMX(src, dst, bg, srcStep, dstStep, bgStep, alpha, count);
}

void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T) {
  int32_t done = 0;
  if (HasFastRows() && dstBytes == bgBytes && (dstBytes == 3 || dstBytes == 4))
    done = CompositeFast(dst, bg, pic, count, dstBytes);
  if (done < count)
    exact::CompositeRow(dst + size_t(done) * size_t(dstBytes), bg + size_t(done) * size_t(bgBytes),
                        pic + size_t(done) * 4, count - done, dstBytes, bgBytes, T);
}

void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  int32_t done = 0;
  if (HasFastRows() && dstBytes == 3 && srcBytes == 3 && bgBytes == 3) done = RuleBlendFast(dst, src, bg, mask, count, level);
  if (done < count)
    exact::RuleBlendRow(dst + size_t(done) * size_t(dstBytes), src + size_t(done) * size_t(srcBytes),
                        bg + size_t(done) * size_t(bgBytes), mask + done, count - done, level, dstBytes, srcBytes,
                        bgBytes, T);
}

void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  int32_t done = 0;
  if (HasFastRows() && dstBytes == 3 && srcBytes == 3 && bgBytes == 3)
    done = RuleWipeFast(dst, src, bg, mask, count, threshold, reverse);
  if (done < count)
    exact::RuleWipeRow(dst + size_t(done) * size_t(dstBytes), src + size_t(done) * size_t(srcBytes),
                       bg + size_t(done) * size_t(bgBytes), mask + done, count - done, threshold, reverse, dstBytes,
                       srcBytes, bgBytes);
}
