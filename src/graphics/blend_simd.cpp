// The AVX2 forms of the blend rows. Every vector form gives the same bytes as its plain form in
// blend.cpp:
// - the table value T[a][b] = (a * b + 127) / 255 is computed as (a * b + 128) * 257 >> 16 in the
//   constant-alpha and soft-rule rows, and as ((y + (y >> 8)) >> 8) with y = a * b + 128 in the
//   composite row; both equal the division for every product of two bytes (with y = a * b + 127
//   instead the second is one short for 128 of the 65536 pairs, T[1][128] among them);
// - the fast constant-alpha row is (a * s >> 8) + ((255 - a) * b >> 8) in 16-bit lanes.
// The vector loops work on whole groups of pixels and leave the rest of a row to the plain
// forms, and never read or write a byte beyond the row's last colour byte.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "graphics/blend_rows.h"

namespace {

#define ZAREL_AVX2 __attribute__((target("avx2")))

// T[a][b] + T[255 - a][c] in 16-bit lanes, for bytes widened to 16 bits.
ZAREL_AVX2 inline __m256i Div255(__m256i x) {
  const __m256i y = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(y, _mm256_srli_epi16(y, 8)), 8);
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

// T[a][x] = (a * x + 127) / 255 for a product p = a * x in a 16-bit lane: (p + 128) * 257 >> 16,
// which equals the division for every product of two bytes.
ZAREL_AVX2 inline __m256i TableOf(__m256i p) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(p, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// T[a][s] + T[255 - a][b] for 32 bytes s and b, without widening: the even bytes are worked in
// the low half of each 16-bit lane, the odd bytes in the high half. In each lane ae and be hold
// alpha and 255 - alpha for the even byte; ao8 and bo8 those for the odd byte, shifted up by 8.
// Multiplies and shifts are what limit this loop, so it has as few of them as it can: the odd
// product is mulhi(s << 8, a << 8), with no shift to bring the byte down.
ZAREL_AVX2 inline __m256i MixWords(__m256i s, __m256i b, __m256i ae, __m256i ao8, __m256i be, __m256i bo8) {
  const __m256i lo = _mm256_set1_epi16(0x00FF);
  const __m256i even = _mm256_add_epi16(TableOf(_mm256_mullo_epi16(_mm256_and_si256(s, lo), ae)),
                                        TableOf(_mm256_mullo_epi16(_mm256_and_si256(b, lo), be)));
  const __m256i odd = _mm256_add_epi16(TableOf(_mm256_mulhi_epu16(_mm256_andnot_si256(lo, s), ao8)),
                                       TableOf(_mm256_mulhi_epu16(_mm256_andnot_si256(lo, b), bo8)));
  // Two table values add up to at most 255.
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// The fast row's value of a byte: (a * s >> 8) + ((255 - a) * b >> 8).
struct ShiftKernel {
  int a;
  __m256i A, B, A8, B8;  // alpha and 255 - alpha in 16-bit lanes, and both shifted up by 8
  ZAREL_AVX2 explicit ShiftKernel(int alpha)
      : a(alpha),
        A(_mm256_set1_epi16(int16_t(alpha))),
        B(_mm256_set1_epi16(int16_t(255 - alpha))),
        A8(_mm256_set1_epi16(int16_t(alpha << 8))),
        B8(_mm256_set1_epi16(int16_t((255 - alpha) << 8))) {}
  uint8_t Byte(uint8_t s, uint8_t b) const { return uint8_t((a * s >> 8) + ((255 - a) * b >> 8)); }
  // Even bytes: mulhi(s, a << 8) = a * s >> 8. Odd bytes, taken as s << 8: mulhi(s << 8, a) is
  // a * s >> 8 too. Each sum is at most 254.
  ZAREL_AVX2 inline __m256i operator()(__m256i s, __m256i b) const {
    const __m256i lo = _mm256_set1_epi16(0x00FF);
    const __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(s, lo), A8),
                                          _mm256_mulhi_epu16(_mm256_and_si256(b, lo), B8));
    const __m256i odd = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_andnot_si256(lo, s), A),
                                         _mm256_mulhi_epu16(_mm256_andnot_si256(lo, b), B));
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
  }
};

// The table's value of a byte, rowA[s] + rowB[b], for the table's own rows of alpha.
struct TableKernel {
  const uint8_t* rowA;
  const uint8_t* rowB;
  __m256i A, B, A8, B8;
  ZAREL_AVX2 TableKernel(int alpha, const uint8_t* ra, const uint8_t* rb)
      : rowA(ra),
        rowB(rb),
        A(_mm256_set1_epi16(int16_t(alpha))),
        B(_mm256_set1_epi16(int16_t(255 - alpha))),
        A8(_mm256_set1_epi16(int16_t(alpha << 8))),
        B8(_mm256_set1_epi16(int16_t((255 - alpha) << 8))) {}
  uint8_t Byte(uint8_t s, uint8_t b) const { return uint8_t(rowA[s] + rowB[b]); }
  ZAREL_AVX2 inline __m256i operator()(__m256i s, __m256i b) const { return MixWords(s, b, A, A8, B, B8); }
};

ZAREL_AVX2 inline __m256i Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
ZAREL_AVX2 inline void Store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// A constant-alpha blend is the same for every byte, so a row of 24-bit pixels is one flat span
// of bytes: 64 per step, then 32, then single bytes.
template <class K>
ZAREL_AVX2 void BlendSpan(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, const K k) {
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i s0 = Load(s + i), s1 = Load(s + i + 32), b0 = Load(b + i), b1 = Load(b + i + 32);
    Store(d + i, k(s0, b0));
    Store(d + i + 32, k(s1, b1));
  }
  if (i + 32 <= n) {
    Store(d + i, k(Load(s + i), Load(b + i)));
    i += 32;
  }
  for (; i < n; ++i) d[i] = k.Byte(s[i], b[i]);
}

// The checkerboard writes every other 24-bit pixel: bytes 0-2 of each six. The span from the
// first written pixel to the last is blended whole and merged into dst with a byte mask whose
// pattern repeats every 96 bytes (three vectors); the bytes in between keep dst's own values.
struct CheckerMasks {
  alignas(32) uint8_t bytes[128];
  CheckerMasks() {
    for (int i = 0; i < 128; ++i) bytes[i] = i % 6 < 3 ? 0xFF : 0;
  }
};

const CheckerMasks kChecker;

template <class K>
ZAREL_AVX2 void CheckerSpan(const uint8_t* s, const uint8_t* b, uint8_t* d, size_t n, const K k) {
  const __m256i m0 = Load(kChecker.bytes), m1 = Load(kChecker.bytes + 32), m2 = Load(kChecker.bytes + 64);
  size_t i = 0;
  for (; i + 96 <= n; i += 96) {
    const __m256i v0 = k(Load(s + i), Load(b + i));
    const __m256i v1 = k(Load(s + i + 32), Load(b + i + 32));
    const __m256i v2 = k(Load(s + i + 64), Load(b + i + 64));
    Store(d + i, _mm256_blendv_epi8(Load(d + i), v0, m0));
    Store(d + i + 32, _mm256_blendv_epi8(Load(d + i + 32), v1, m1));
    Store(d + i + 64, _mm256_blendv_epi8(Load(d + i + 64), v2, m2));
  }
  // i is a multiple of 96 here, so the masks follow in the same order.
  if (i + 32 <= n) {
    Store(d + i, _mm256_blendv_epi8(Load(d + i), k(Load(s + i), Load(b + i)), m0));
    i += 32;
    if (i + 32 <= n) {
      Store(d + i, _mm256_blendv_epi8(Load(d + i), k(Load(s + i), Load(b + i)), m1));
      i += 32;
    }
  }
  for (; i < n; ++i)
    if (i % 6 < 3) d[i] = k.Byte(s[i], b[i]);
}

// The constant-alpha rows on 24-bit pixels: every pixel (steps 3) or every other one (steps 6).
// Returns false for rows of other shapes, for the plain row to do.
template <class K>
ZAREL_AVX2 bool ConstantRow(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                            int32_t bgStep, int32_t count, const K& k) {
  const size_t n = VectorSpanOf(src, dst, bg, srcStep, dstStep, bgStep, count);
  if (n == 0) return false;
  dstStep == 3 ? BlendSpan(src, bg, dst, n, k) : CheckerSpan(src, bg, dst, n, k);
  return true;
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

// The soft rule, 32 pixels (96 bytes) a step: a = clamp(mask + level, 0, 255) is one saturating
// byte addition or subtraction, spread to the three bytes of each pixel with byte shuffles.
ZAREL_AVX2 int32_t RuleBlendFast(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                 int32_t count, int32_t level) {
  const int64_t l = level;
  const __m256i up = _mm256_set1_epi8(char(uint8_t(std::clamp<int64_t>(l, 0, 255))));
  const __m256i down = _mm256_set1_epi8(char(uint8_t(std::clamp<int64_t>(-l, 0, 255))));
  // Pixel j of the 32 has its alpha at byte j; each 128-bit half of a shuffle picks from its own
  // half of the source, so the first and last 96-byte thirds take a copy of one half of it.
  const __m256i i0 = _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5,  //
                                      5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m256i i1 = _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,  //
                                      0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m256i i2 = _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10,  //
                                      10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  const __m256i lo = _mm256_set1_epi16(0x00FF), hi = _mm256_set1_epi16(int16_t(0xFF00));
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_subs_epu8(_mm256_adds_epu8(Load(mask + i), up), down);
    const __m256i e[3] = {_mm256_shuffle_epi8(_mm256_permute4x64_epi64(a, 0x44), i0), _mm256_shuffle_epi8(a, i1),
                          _mm256_shuffle_epi8(_mm256_permute4x64_epi64(a, 0xEE), i2)};
    const size_t o = size_t(i) * 3;
    for (int c = 0; c < 3; ++c) {
      // The odd byte's alpha already sits in the high half of its lane; 255 - a is a ^ 255.
      const __m256i ae = _mm256_and_si256(e[c], lo), ao8 = _mm256_andnot_si256(lo, e[c]);
      const __m256i v = MixWords(Load(src + o + size_t(c) * 32), Load(bg + o + size_t(c) * 32), ae, ao8,
                                 _mm256_xor_si256(ae, lo), _mm256_xor_si256(ao8, hi));
      Store(dst + o + size_t(c) * 32, v);
    }
  }
  return i;
}

ZAREL_AVX2 int32_t RuleWipeFast(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask,
                                int32_t count, uint32_t threshold, bool reverse) {
  const WipeTest w = WipeTestOf(threshold, reverse);
  const __m128i lim = _mm_set1_epi8(char(w.limit));
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i sel;
    if (w.kind != WipeTest::Compare) {
      sel = w.kind == WipeTest::AllSource ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    } else {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
      const __m128i le = _mm_cmpeq_epi8(_mm_min_epu8(m, lim), m);
      sel = w.invert ? _mm_xor_si128(le, _mm_set1_epi8(-1)) : le;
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

// Thirty-two glyph pixels of `bytes` (3 or 4) bytes: the row's bytes and levels are worked in
// copies on the stack, so that no load or store passes the row's end. Vector k of the 32 pixels
// covers bytes 32k .. 32k + 31; its levels come from a 16-byte window starting at the first
// pixel it touches, picked per byte with a shuffle.
struct GlyphPatterns {
  alignas(32) uint8_t index[2][4][32];   // [bytes 3, 4][vector]: level of each byte, from the window
  alignas(32) uint8_t channel[2][4][32];  // channel of each byte: 0..2, or 3 for a fourth byte
  int first[2][4];                        // first pixel of each vector
  GlyphPatterns() {
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 4; ++k) {
        const int bytes = 3 + b;
        first[b][k] = 32 * k / bytes;
        for (int j = 0; j < 32; ++j) {
          index[b][k][j] = uint8_t((32 * k + j) / bytes - first[b][k]);
          channel[b][k][j] = uint8_t((32 * k + j) % bytes);
        }
      }
  }
};

const GlyphPatterns kGlyph;

ZAREL_AVX2 void GlyphRowsAvx2(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                              int32_t rows, int32_t bytes, const uint8_t* colour, const uint8_t* edge,
                              const TBlendTable& T) {
  if (bytes != 3 && bytes != 4)
    return exact::GlyphRows(dst, dstStep, levels, pitch, count, rows, bytes, colour, edge, T);
  const int b = bytes - 3, vectors = bytes;
  // The colour and edge bytes of each position, and 255 for a fourth byte: alpha 255 there
  // makes the blend write 255 into it.
  __m256i col[4], edg[4], fourth[4];
  for (int k = 0; k < vectors; ++k) {
    alignas(32) uint8_t c[32], e[32], f[32];
    for (int j = 0; j < 32; ++j) {
      const int ch = kGlyph.channel[b][k][j];
      c[j] = ch == 3 ? 255 : colour[ch];
      e[j] = ch == 3 ? 255 : edge ? edge[ch] : 0;
      f[j] = ch == 3 ? 255 : 0;
    }
    col[k] = Load(c), edg[k] = Load(e), fourth[k] = Load(f);
  }
  const __m256i lo = _mm256_set1_epi16(0x00FF), hi = _mm256_set1_epi16(int16_t(0xFF00));
  const __m256i one = _mm256_set1_epi8(1), two = _mm256_set1_epi8(2), top = _mm256_set1_epi8(63);
  alignas(32) uint8_t row[128];
  uint8_t lev[48] = {};
  for (int32_t r = 0; r < rows; ++r)
  for (int32_t i = 0; i < count; i += 32) {
    const int32_t n = std::min<int32_t>(32, count - i);
    const size_t nb = size_t(n) * size_t(bytes);
    uint8_t* d = dst + r * dstStep + size_t(i) * size_t(bytes);
    std::memcpy(row, d, nb);
    std::memcpy(lev, levels + size_t(r) * pitch + i, size_t(n));
    if (n < 32) std::memset(lev + n, 0, size_t(32 - n));
    for (int k = 0; k < vectors && size_t(32 * k) < nb; ++k) {
      const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lev + kGlyph.first[b][k]));
      const __m256i v = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(window), Load(kGlyph.index[b][k]));
      __m256i a = _mm256_min_epu8(v, top);
      a = _mm256_add_epi8(a, a);
      a = _mm256_or_si256(_mm256_add_epi8(a, a), fourth[k]);
      const __m256i ae = _mm256_and_si256(a, lo), ao8 = _mm256_andnot_si256(lo, a);
      const __m256i old = Load(row + 32 * k);
      const __m256i mixed =
          MixWords(col[k], old, ae, ao8, _mm256_xor_si256(ae, lo), _mm256_xor_si256(ao8, hi));
      __m256i out = _mm256_blendv_epi8(old, mixed, _mm256_cmpeq_epi8(_mm256_max_epu8(v, two), v));
      if (edge) out = _mm256_blendv_epi8(out, edg[k], _mm256_cmpeq_epi8(v, one));
      Store(row + 32 * k, out);
    }
    std::memcpy(d, row, nb);
  }
}

void OutlinedGlyphRowsAvx2(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                           int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                           const uint8_t* edge, const TBlendTable& T) {
  OutlinedGlyphPasses(GlyphRowsAvx2, dst, dstStep, levels, pitch, count, rows, bytes, outline, colour, edge, T);
}

// The vector rows with the plain loops for what they leave.
ZAREL_AVX2 void BlendRowOfTableAvx2(int32_t alpha, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst,
                         const uint8_t* bg, int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  if (!ConstantRow(src, dst, bg, srcStep, dstStep, bgStep, count, TableKernel(alpha, rowA, rowB)))
    exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

ZAREL_AVX2 void BlendRowMMXAvx2(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                     int32_t bgStep, int32_t alpha, int32_t count) {
  if (alpha < 0 || alpha > 255 || !ConstantRow(src, dst, bg, srcStep, dstStep, bgStep, count, ShiftKernel(alpha)))
    exact::BlendRowMMX(src, dst, bg, srcStep, dstStep, bgStep, alpha, count);
}

ZAREL_AVX2 void CompositeRowAvx2(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                      int32_t bgBytes, const TBlendTable& T) {
  int32_t done = 0;
  if (dstBytes == bgBytes && (dstBytes == 3 || dstBytes == 4)) done = CompositeFast(dst, bg, pic, count, dstBytes);
  if (done < count)
    exact::CompositeRow(dst + size_t(done) * size_t(dstBytes), bg + size_t(done) * size_t(bgBytes),
                        pic + size_t(done) * 4, count - done, dstBytes, bgBytes, T);
}

ZAREL_AVX2 void RuleBlendRowAvx2(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                      int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  int32_t done = 0;
  if (dstBytes == 3 && srcBytes == 3 && bgBytes == 3) done = RuleBlendFast(dst, src, bg, mask, count, level);
  if (done < count)
    exact::RuleBlendRow(dst + size_t(done) * size_t(dstBytes), src + size_t(done) * size_t(srcBytes),
                        bg + size_t(done) * size_t(bgBytes), mask + done, count - done, level, dstBytes, srcBytes,
                        bgBytes, T);
}

ZAREL_AVX2 void RuleWipeRowAvx2(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                     uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  int32_t done = 0;
  if (dstBytes == 3 && srcBytes == 3 && bgBytes == 3) done = RuleWipeFast(dst, src, bg, mask, count, threshold, reverse);
  if (done < count)
    exact::RuleWipeRow(dst + size_t(done) * size_t(dstBytes), src + size_t(done) * size_t(srcBytes),
                       bg + size_t(done) * size_t(bgBytes), mask + done, count - done, threshold, reverse, dstBytes,
                       srcBytes, bgBytes);
}

}  // namespace

const RowSet kAvx2Rows = {BlendRowOfTableAvx2, BlendRowMMXAvx2, CompositeRowAvx2,
                          RuleBlendRowAvx2,    RuleWipeRowAvx2, GlyphRowsAvx2,    OutlinedGlyphRowsAvx2};
