#include "platform/pixel_rows.h"

// GCC 12's AVX-512 headers start some operations from a deliberately undefined vector, which
// its own uninitialised-use warning reports.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

void ExpandPlain(uint32_t* dst, const uint8_t* src, int count) {
  for (int i = 0; i < count; ++i, src += 3) dst[i] = uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
}

// Eight pixels a step: bytes 0..15 and 12..27 of 24 read as two 16-byte loads (the second one
// starting at byte 8, so it stays inside the pixels), then spread one pixel per dword.
__attribute__((target("avx2"))) void ExpandAvx2(uint32_t* dst, const uint8_t* src, int count) {
  const __m256i shuf = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                        4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * 3));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * 3 + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_shuffle_epi8(_mm256_setr_m128i(lo, hi), shuf));
  }
  ExpandPlain(dst + i, src + size_t(i) * 3, count - i);
}

// Sixteen pixels a step with one byte permute; masked loads and stores take the row's end.
__attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi"))) void ExpandAvx512(uint32_t* dst,
                                                                                     const uint8_t* src, int count) {
  alignas(64) uint8_t index[64];
  // The fourth byte of each pixel comes from byte 63, which the loads leave zero.
  for (int j = 0; j < 64; ++j) index[j] = uint8_t(j % 4 == 3 ? 63 : j / 4 * 3 + j % 4);
  const __m512i spread = _mm512_load_si512(index);
  const __mmask64 whole = (__mmask64(1) << 48) - 1;
  int i = 0;
  for (; i + 16 <= count; i += 16)
    _mm512_storeu_si512(dst + i, _mm512_permutexvar_epi8(spread, _mm512_maskz_loadu_epi8(whole, src + size_t(i) * 3)));
  for (; i < count; i += 16) {
    const int n = count - i < 16 ? count - i : 16;
    const __m512i v = _mm512_maskz_loadu_epi8((__mmask64(1) << (n * 3)) - 1, src + size_t(i) * 3);
    _mm512_mask_storeu_epi32(dst + i, __mmask16((1u << n) - 1), _mm512_permutexvar_epi8(spread, v));
  }
}

}  // namespace

ExpandRowFn ExpandRowOf(VectorForm form) {
  if (!ProcessorRuns(form)) return nullptr;
  switch (form) {
    case VectorForm::Plain: return ExpandPlain;
    case VectorForm::Avx2: return ExpandAvx2;
    case VectorForm::Avx512: return ExpandAvx512;
  }
  return nullptr;
}

void ExpandRow(uint32_t* dst, const uint8_t* src, int count) {
  static const ExpandRowFn best = [] {
    for (VectorForm f : {VectorForm::Avx512, VectorForm::Avx2})
      if (ExpandRowFn fn = ExpandRowOf(f)) return fn;
    return ExpandRowFn(ExpandPlain);
  }();
  best(dst, src, count);
}

}  // namespace platform
