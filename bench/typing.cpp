// The whole typing path in skip mode: text speed 0, skipping on, a framed window of three
// lines of 26 kanji per page drawn with the installed fonts, each page ended by "/p", the
// scenario looping back to its start. Reports pages per second and steps per millisecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "support/fake_messages.h"
#include "support/scenario_assembler.h"
#include "support/temp_folder.h"
#include "text_box.h"

namespace {

const std::string kEvent = "\x83\x43\x83\x78\x83\x93\x83\x67";                       // イベント

// 26 kanji of the first level from the n-th on.
std::string KanjiLine(int n) {
  std::string line;
  for (int lead = 0x88, k = 0; lead <= 0x98 && line.size() < 52; ++lead)
    for (int t = lead == 0x88 ? 0x9F : 0x40; t <= 0xFC && line.size() < 52; ++t)
      if (t != 0x7F && k++ >= n) {
        line += char(lead);
        line += char(t);
      }
  return line;
}

// An opaque 32-bit window picture: a 24-bit block large enough, given the depth of 4 bytes.
std::unique_ptr<TDIBUnit> WindowPicture(int32_t w, int32_t h) {
  auto u = std::make_unique<TDIBUnit>();
  const int32_t stride = w * 4;
  u->Allocate(stride / 3 + 1, h, 24);
  u->Width = w;
  u->Stride = stride;
  u->BytesPerPixel = 4;
  u->FourthByte = 1;
  u->AlphaFlag = 1;
  for (int32_t i = 0; i < stride * h; i += 4) {
    u->Pixels[i] = 90;
    u->Pixels[i + 1] = 60;
    u->Pixels[i + 2] = 30;
    u->Pixels[i + 3] = 255;
  }
  return u;
}

void BM_SkipTypingPages(benchmark::State& state) {
  TDIBBox box;
  ProgramTextBox(box);
  tagTXTLAYOUT* window = box.FindLayout(kEvent);
  std::unique_ptr<TDIBUnit> picture = WindowPicture(800, 176);
  window->WindowPicture = picture.get();
  window->WindowX = 0;
  window->WindowY = 424;
  box.CalcLayoutRect(window);

  testsupport::ScenarioAssembler a;
  a.Label("top");
  constexpr int kPages = 8;
  for (int p = 0; p < kPages; ++p) {
    a.TextId(uint32_t(p + 1));
    for (int l = 0; l < 3; ++l) a.Text(KanjiLine((p * 3 + l) * 26) + (l == 2 ? "/p" : ""));
  }
  a.Jump("top").End();
  const testsupport::TempFolder folder("zarel_bench_typing");
  const std::string path = folder / "Zarel.scb";
  if (!testsupport::WriteScenarioArchive(path, {{"main", a.Data()}})) {
    state.SkipWithError("cannot write the scenario archive");
    return;
  }
  FakeMessageBoxes messages;
  {
    TScnPlay player;
    player.AttachBox(&box);
    box.Fill(player.Bg, 20, 40, 80);
    auto arc = std::make_unique<TArcLoad>(&messages);
    if (!arc->Open(path)) {
      state.SkipWithError("cannot open the scenario archive");
      return;
    }
    player.ScenarioArchive = std::move(arc);
    player.SetTextSpeed(0);
    player.StartScenario("main");
    player.SetSkip(true);
    for (int i = 0; i < 3 * kPages; ++i) player.Step(false);  // warm the glyph cache

    int64_t steps = 0;
    for (auto _ : state) {
      // One page: each step types a line and runs the records up to the next.
      for (int l = 0; l < 3; ++l) player.Step(false);
      steps += 3;
      benchmark::DoNotOptimize(box.ScreenUnit->Pixels);
    }
    if (player.Mode != PlayTyping) state.SkipWithError("the player left typing");
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps/ms"] = benchmark::Counter(double(steps) / 1000.0, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_SkipTypingPages)->Unit(benchmark::kMicrosecond);

}  // namespace
