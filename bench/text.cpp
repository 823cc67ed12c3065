// Text drawing per glyph: a full backlog page from a warm cache, and cold rendering of kanji.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "baseline.h"
#include "text_box.h"
#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "platform/glyphs.h"

namespace {


// The n-th kanji of the first level, in code order.
std::vector<uint16_t> Kanji(int n) {
  std::vector<uint16_t> codes;
  // Walks Shift_JIS codes from 0x889F. The first lead byte gives 94 codes and each later one 188,
  // as 0x7F is not a valid trail byte. The 520 codes of a page therefore end at 0x8B71; a request
  // beyond 3102 returns fewer than asked.
  for (int lead = 0x88; lead <= 0x98 && static_cast<int>(codes.size()) < n; ++lead)
    for (int t = lead == 0x88 ? 0x9F : 0x40; t <= 0xFC && static_cast<int>(codes.size()) < n; ++t)
      if (t != 0x7F) codes.push_back(static_cast<uint16_t>(lead << 8 | t));
  return codes;
}

void BM_BacklogPageWarm(benchmark::State& state) {
  TDIBBox box;
  ProgramTextBox(box);
  tagTXTLAYOUT* history = box.FindLayout("History");
  std::vector<std::string> lines;
  std::vector<uint16_t> codes = Kanji(20 * 26);
  for (int i = 0; i < 20; ++i) {
    std::string line;
    for (int j = 0; j < 26; ++j) {
      uint16_t c = codes[i * 26 + j];
      // Lead byte first, the order in which Shift_JIS text is stored.
      line += static_cast<char>(c >> 8);
      line += static_cast<char>(c & 0xFF);
    }
    lines.push_back(line);
  }
  auto page = [&] {
    for (int i = 0; i < 20; ++i) {
      box.BeginText(history, i, lines[i].c_str());
      history->MainColor = 7;
      box.DrawLayoutText(nullptr, history);
    }
  };
  // The page has 520 different kanji, so the loop stays warm only while the layout's glyph cache
  // can hold them all.
  page();  // warm the cache
  for (auto _ : state) {
    page();
    benchmark::DoNotOptimize(box.ScreenUnit->Pixels);
  }
  state.SetItemsProcessed(state.iterations() * 20 * 26);
}
BENCHMARK(BM_memcpy_24bit);
BENCHMARK(BM_BacklogPageWarm)->Unit(benchmark::kMicrosecond);

void BM_ColdKanji(benchmark::State& state) {
  auto glyphs = platform::CreateFontGlyphs();
  TFont font;
  font.Name = kGothic;
  font.Height = -static_cast<int32_t>(state.range(0));
  // The cache gets a bare pointer, so glyphs is declared first and thus destroyed last.
  TFontCash cache(glyphs.get());
  cache.SetFont(font);
  // Room for more than the 1000 codes of a pass, so no glyph has to be evicted midway.
  cache.SetCapacity(1024);
  std::vector<uint16_t> codes = Kanji(1000);
  platform::GlyphMetrics m;
  for (auto _ : state) {
    // Empties the cache so that every glyph is rendered anew; this call is part of the measured
    // time.
    cache.Forget();
    for (uint16_t c : codes) benchmark::DoNotOptimize(cache.GetGlyph(c, m));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ColdKanji)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
