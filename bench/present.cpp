// The present through the SDL window (dummy video): a full-screen present, in the window and
// scaled to a larger display, and one frame of a crossfade with its present, beside memcpy of
// one screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <random>
#include <vector>

#include "baseline.h"
#include "graphics/dibbox.h"
#include "platform/host.h"
#include "platform/pixel_rows.h"

namespace {

struct Window {
  Window() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ok = host.Create();
    box.CreateScreen(800, 600);
    box.SetUseMMX(true);
    work = box.CreateUnit(800, 600, "Work");
    bg = box.CreateUnit(800, 600, "Bg");
    std::mt19937 rng(1);
    for (TDIBUnit* u : {work, bg, box.ScreenUnit.get()})
      for (size_t i = 0; i < size_t(u->Stride) * size_t(u->Height); ++i) u->Pixels[i] = uint8_t(rng());
  }
  platform::Host host;
  TDIBBox box;
  TDIBUnit* work = nullptr;
  TDIBUnit* bg = nullptr;
  bool ok = false;
};

void BM_present_full_screen(benchmark::State& state) {
  Window w;
  if (!w.ok) return state.SkipWithError("no SDL window");
  for (auto _ : state) {
    w.box.ScreenUnit->IncludeDirtyBounds({0, 0, 799, 599});
    w.box.PaintDirty(w.host);
  }
}

// The same full full-screen present where the window is full screen on a display larger than
// the picture (the dummy display is 1024x768): the texture and the renderer's scaling.
void BM_present_full_screen_scaled(benchmark::State& state) {
  Window w;
  if (!w.ok) return state.SkipWithError("no SDL window");
  w.host.Show();  // a hidden window takes full screen only once shown
  if (!w.host.SetFullScreen(true)) return state.SkipWithError("no full screen");
  for (auto _ : state) {
    w.box.ScreenUnit->IncludeDirtyBounds({0, 0, 799, 599});
    w.box.PaintDirty(w.host);
  }
}

// A frame of the crossfade transition: the new picture over the old with the frame's alpha,
// into the screen, then the present of what changed.
void BM_crossfade_frame_and_present(benchmark::State& state) {
  Window w;
  if (!w.ok) return state.SkipWithError("no SDL window");
  int alpha = 0;
  for (auto _ : state) {
    w.box.Blend(nullptr, w.work, w.bg, 0, 0, alpha, 0);
    w.box.PaintDirty(w.host);
    alpha = (alpha + 17) & 255;
  }
}

// The row conversion alone, into memory of the texture's size.
void BM_present_rows_only(benchmark::State& state) {
  Window w;
  std::vector<uint32_t> out(size_t(800) * 600);
  for (auto _ : state) {
    for (int row = 0; row < 600; ++row)
      platform::ExpandRow(out.data() + size_t(row) * 800, w.box.ScreenUnit->Pixels + size_t(599 - row) * 2400, 800);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_memcpy_24bit);
BENCHMARK(BM_present_rows_only);
BENCHMARK(BM_present_full_screen);
BENCHMARK(BM_present_full_screen_scaled);
BENCHMARK(BM_crossfade_frame_and_present);
