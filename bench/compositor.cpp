// The compositor's per-pixel loops at 800x600, beside memcpy of the same bytes and pixman's
// compositing of pictures of the same size. Each reports the time per pixel.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "baseline.h"
#include "graphics/dibbox.h"

namespace {

// Measures how long the compositor's drawing calls take per pixel on an 800x600 picture. The
// compositor benchmarks build a Scene before the timed loop, so allocation and noise filling stay
// out of the figures, then repeat the drawing work on its TDIBBox; the pixman pair does the same
// with PixmanPictures. ClobberMemory after the work makes the compiler treat the pixels as read,
// so the stores cannot be dropped. PerPixel then divides the time by the picture's area, which
// makes pictures of different depths comparable.
constexpr int W = 800, H = 600;

void PerPixel(benchmark::State& state) {
  // The rate flag gives pixels times iterations over time, and the invert flag turns that into
  // seconds per pixel: a pass of 0.48 ms over 480,000 pixels shows as 1 ns.
  state.counters["per_pixel"] =
      benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Fills whole strides, row padding included. The fixed seed repeats the same bytes in every run,
// so two runs work on equal pictures. The unit must already be allocated.
void Noise(TDIBUnit* u, unsigned seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < size_t(u->Stride) * size_t(u->Height); ++i) u->Pixels[i] = uint8_t(rng());
}

// A unit of 1 or 4 bytes per pixel, made from a 24-bit allocation large enough for it.
std::unique_ptr<TDIBUnit> DeepUnit(int bytes) {
  auto u = std::make_unique<TDIBUnit>();
  const int stride = (W * bytes + 3) & ~3;
  // Dividing the stride by 3 rounds down, so the extra 2 pixels keep the row long enough: 800 / 3
  // is 266 pixels or 798 bytes, too short, while 268 pixels give 804. For 4 bytes per pixel, 3200
  // / 3 + 2 is 1068 pixels or 3204 bytes.
  u->Allocate(stride / 3 + 2, H, 24);
  // From here the 24-bit block is relabelled. The fields and the bitmap header have to agree on
  // width and depth, and Stride is the tight one, not that of the larger allocation.
  u->Width = W;
  u->Stride = stride;
  u->BytesPerPixel = bytes;
  u->FourthByte = u->AlphaFlag = bytes == 4 ? 1 : 0;
  u->Info.bmiHeader.biWidth = W;
  u->Info.bmiHeader.biBitCount = uint16_t(bytes * 8);
  return u;
}

struct Scene {
  Scene() {
    box.CreateScreen(W, H);
    box.SetUseMMX(true);
    work = box.CreateUnit(W, H, "Work");
    bg = box.CreateUnit(W, H, "Bg");
    Noise(work, 1);
    Noise(bg, 2);
    // The screen has its own noise, so CreateScreen must have run before this line.
    Noise(box.ScreenUnit.get(), 3);
    mask = DeepUnit(1);
    Noise(mask.get(), 4);
    pic = DeepUnit(4);
    // The noise covers the fourth byte too, so the alpha varies from pixel to pixel instead of
    // being opaque throughout.
    Noise(pic.get(), 5);
  }
  TDIBBox box;
  TDIBUnit* work = nullptr;
  TDIBUnit* bg = nullptr;
  std::unique_ptr<TDIBUnit> mask, pic;
};

void BM_blend_fast(benchmark::State& state) {
  Scene s;
  s.box.UseMMX = true;
  for (auto _ : state) {
    s.box.Blend(nullptr, s.work, s.bg, 0, 0, 100, 0);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_blend_table(benchmark::State& state) {
  Scene s;
  // Set after the Scene is built, because its constructor turns UseMMX on. Otherwise the call is
  // the same as in BM_blend_fast, so the difference between the two figures is the effect of this
  // switch.
  s.box.UseMMX = false;
  for (auto _ : state) {
    s.box.Blend(nullptr, s.work, s.bg, 0, 0, 100, 0);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_blend_checkerboard(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // Only the last argument differs from BM_blend_fast; UseMMX stays as the Scene's constructor
    // left it.
    s.box.Blend(nullptr, s.work, s.bg, 0, 0, 100, 1);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_rule_blend(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.RuleBlend(nullptr, s.work, s.bg, s.mask.get(), 20);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_rule_wipe(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.RuleWipe(nullptr, s.work, s.bg, s.mask.get(), 128);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_composite(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.AlphaComposite(nullptr, s.bg, s.pic.get(), 0, 0);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_composite_drawunit(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // Draws into work itself, so each pass starts from the result of the one before, whereas
    // BM_composite reads an untouched bg every time.
    s.box.DrawUnit(s.work, s.pic.get(), 0, 0);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_copy(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.DrawUnit(nullptr, s.work, 0, 0);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_fill(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.Fill(nullptr, 255, 255, 255);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_invert(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.Invert(nullptr);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_mosaic(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.box.Mosaic(s.work, s.bg, 16);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_shift_rows(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // The shifts run from -20 to 20 and jump about between neighbouring rows: rows 0, 1 and 2 get
    // -20, 17 and 13. The pattern repeats every 41 rows.
    for (int r = 0; r < H; ++r) s.box.ShiftRow(s.work, s.bg, r, (r * 37) % 41 - 20);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_memcpy_32bit(benchmark::State& state) {
  const size_t n = size_t(W) * 4 * H;
  std::vector<uint8_t> a(n, 1), b(n, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

struct PixmanPictures {
  // The pixman images use the vectors' memory without owning it, so the vectors must be neither
  // resized nor freed while the images exist. The destructor's body drops the images before the
  // members are destroyed.
  PixmanPictures(pixman_format_code_t srcFormat) : src(size_t(W) * H), dst(size_t(W) * H) {
    std::mt19937 rng(9);
    for (auto& v : src) v = rng();
    for (auto& v : dst) v = rng();
    s = pixman_image_create_bits(srcFormat, W, H, src.data(), W * 4);
    d = pixman_image_create_bits(PIXMAN_x8r8g8b8, W, H, dst.data(), W * 4);
    // Pixman takes 16-bit channels; 257 widens an 8-bit value exactly, so 100 becomes 25700, the
    // same share of 65535 as 100 is of 255. It matches the 100 passed to Blend.
    pixman_color_t c = {0, 0, 0, uint16_t(100 * 257)};
    m = pixman_image_create_solid_fill(&c);
  }
  ~PixmanPictures() {
    pixman_image_unref(s);
    pixman_image_unref(d);
    pixman_image_unref(m);
  }
  std::vector<uint32_t> src, dst;
  pixman_image_t *s = nullptr, *d = nullptr, *m = nullptr;
};

void BM_pixman_over_solid_mask(benchmark::State& state) {
  PixmanPictures p(PIXMAN_x8r8g8b8);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, p.s, p.m, p.d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

void BM_pixman_over_a8r8g8b8(benchmark::State& state) {
  PixmanPictures p(PIXMAN_a8r8g8b8);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, p.s, nullptr, p.d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
  PerPixel(state);
}

}  // namespace

BENCHMARK(BM_blend_fast);
BENCHMARK(BM_blend_table);
BENCHMARK(BM_blend_checkerboard);
BENCHMARK(BM_rule_blend);
BENCHMARK(BM_rule_wipe);
BENCHMARK(BM_composite);
BENCHMARK(BM_composite_drawunit);
BENCHMARK(BM_copy);
BENCHMARK(BM_fill);
BENCHMARK(BM_invert);
BENCHMARK(BM_mosaic);
BENCHMARK(BM_shift_rows);
// The shared baseline sets no per_pixel counter; divide its time by 480,000 to set it beside the
// others.
BENCHMARK(BM_memcpy_24bit);
BENCHMARK(BM_memcpy_32bit);
BENCHMARK(BM_pixman_over_solid_mask);
BENCHMARK(BM_pixman_over_a8r8g8b8);
