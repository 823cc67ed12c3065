// The unit every figure of a benchmark program is read against in the same run: memcpy of one
// 24-bit 800x600 screen (2400-byte rows).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void BM_memcpy_24bit(benchmark::State& state) {
  const size_t n = size_t(800 * 3) * 600;
  std::vector<uint8_t> a(n, 1), b(n, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
}
