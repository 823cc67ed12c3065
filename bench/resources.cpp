// Picture decoding and archive lookups, beside memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/jpeg.h"
#include "resources/arcload.h"
#include "resources/tx04.h"
#include "support/arcg_writer.h"
#include "support/picture_writer.h"

namespace {

// Times the TX04 decoder, the undoing of row deltas, the JPEG decoder and a name lookup in an
// archive. The first two and the memcpy share one Fixture, built on first use, and all write to
// its out buffer, so what it holds depends on which benchmarks ran before. The picture benchmarks
// count decoded bytes, not compressed ones, so their rates can be read against the memcpy.
constexpr int kW = 800, kH = 600;

struct Fixture {
  // Members are initialized in declaration order, and stream needs stride and pixels while out
  // needs the size of pixels, so this order must stay.
  int32_t stride = testsupport::PictureStride(kW, 24);
  std::vector<uint8_t> pixels = testsupport::PatternPixels(kW, kH, 24, 7);
  std::vector<uint8_t> stream = testsupport::EncodeTX04(pixels.data(), stride, kH);
  std::vector<uint8_t> out = std::vector<uint8_t>(pixels.size() + 1024);
};
Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_DecodeTX04(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeTX04(f.stream.data(), f.stream.size(), f.out.data(), f.out.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.pixels.size()));
}
BENCHMARK(BM_DecodeTX04);

void BM_UndoRowDeltas(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    // Works in place, so every pass after the first takes the previous pass's output as its input.
    // Run on its own, it starts from zeros.
    UndoRowDeltas(f.out.data(), kW, kH, f.stride, 3);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.pixels.size()));
}
BENCHMARK(BM_UndoRowDeltas);

void BM_MemcpySameBytes(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    std::memcpy(f.out.data(), f.pixels.data(), f.pixels.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.pixels.size()));
}
BENCHMARK(BM_MemcpySameBytes);

void BM_DecodeJpeg800x600(benchmark::State& state) {
  std::vector<uint8_t> bgr(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &bgr[(size_t(y) * kW + x) * 3];
      // Gradients in two channels and a product in the third, each cut to 8 bits: at x = 799, y =
      // 599 the product 478601 shifted by 8 is 1869, stored as 77.
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t((x * y) >> 8);
    }
  const auto jpeg = testsupport::WriteJPEG(kW, kH, bgr, 90);
  platform::JpegPicture picture;
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeJpeg(jpeg.data(), jpeg.size(), int64_t(1) << 24, picture));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bgr.size()));
}
BENCHMARK(BM_DecodeJpeg800x600);

// One name among 10,000 entries of one folder: the index scan, then the open and seek of a hit.
void BM_LookupAmong10000(benchmark::State& state) {
  std::vector<testsupport::ArcgEntry> entries;
  for (int i = 0; i < 10000; ++i) entries.push_back({"cg", "picture_" + std::to_string(i), {uint8_t(i)}});
  std::string path = "/tmp/bench_arcload_" + std::to_string(::getpid()) + ".arc";
  testsupport::WriteBytes(path, testsupport::BuildArcg(entries));
  TArcLoad arc;
  // There is no return here: an error set before the loop makes it run zero passes, and control
  // still reaches the removal of the file.
  if (!arc.Open(path)) state.SkipWithError("archive not written");
  for (auto _ : state) {
    // The last entry written, asked for in a different letter case from the stored "cg" and
    // "picture_9999".
    benchmark::DoNotOptimize(arc.IndexOf("CG\\Picture_9999"));
    // Closing inside the loop makes the next pass pay for the open again.
    arc.Close();
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_LookupAmong10000);

}  // namespace
