// The record interpreter's speed on flag, register and label records, and a label search
// through a 1 MB scenario file, beside a copy of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "player/scnplay.h"
#include "resources/arcload.h"
#include "support/scenario_assembler.h"

namespace {

using testsupport::ScenarioAssembler;

// Times TScnPlay on generated scenarios, without a compositor attached. Each player benchmark
// assembles a file, PlayerWith writes it to an archive and hands the opened archive to a new
// player, and the timed loop then steps through the records or jumps to a label. The process id
// and the name in the path keep parallel runs and the two benchmarks from overwriting each other's
// archive.
std::string ArchivePath(const char* name) {
  return "/tmp/zarel_bench_" + std::to_string(::getpid()) + "_" + name + ".scb";
}

std::unique_ptr<TScnPlay> PlayerWith(const std::string& path, const std::vector<uint8_t>& file) {
  testsupport::WriteScenarioArchive(path, {{"main", file}});
  auto player = std::make_unique<TScnPlay>();
  auto arc = std::make_unique<TArcLoad>();
  arc->Open(path);
  player->ScenarioArchive = std::move(arc);
  return player;
}

constexpr int kRecords = 100000;

void BM_InterpretFlagRegisterLabel(benchmark::State& state) {
  ScenarioAssembler a;
  for (int i = 0; i < kRecords; ++i) {
    switch (i % 3) {
      // This case sees only multiples of 3, whose parity alternates, so clearing and setting take
      // turns: 0 gives '-', 3 gives '+'. The remainder by 1024 keeps the indexes within 0 to 1023.
      case 0: a.Flag(i & 1 ? '+' : '-', int16_t(i % 1024)); break;
      case 1: a.Register('+', int16_t(i % 1024), 3); break;
      default: a.Label("L"); break;
    }
  }
  a.End();
  const std::string path = ArchivePath("interp");
  auto player = PlayerWith(path, a.Data());
  for (auto _ : state) {
    // A pass plays the scenario until Running drops, so each one needs a fresh start; the pause
    // keeps that start out of the time.
    state.PauseTiming();
    player->StartScenario("main");
    state.ResumeTiming();
    while (player->Running) player->Step(false);
  }
  // The closing End record is not counted.
  state.SetItemsProcessed(state.iterations() * kRecords);
  ::unlink(path.c_str());
}
BENCHMARK(BM_InterpretFlagRegisterLabel)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> MegabyteOfLabels() {
  ScenarioAssembler a;
  while (a.Size() < (1u << 20)) a.Filler(':', 255);
  // The wanted label comes after all the filler, so a search from the start of the file has to
  // pass the whole megabyte.
  a.Label("last").End();
  return a.Data();
}

void BM_LabelSearch1MB(benchmark::State& state) {
  const std::vector<uint8_t> file = MegabyteOfLabels();
  const std::string path = ArchivePath("label");
  auto player = PlayerWith(path, file);
  player->StartScenario("main");
  for (auto _ : state) benchmark::DoNotOptimize(player->JumpTo("last"));
  // Uses the real size, since the last filler record can carry the file past 1,048,576 bytes.
  state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
  ::unlink(path.c_str());
}
BENCHMARK(BM_LabelSearch1MB);

void BM_CopySameBytes1MB(benchmark::State& state) {
  const std::vector<uint8_t> file = MegabyteOfLabels();
  std::vector<uint8_t> out(file.size());
  for (auto _ : state) {
    std::memcpy(out.data(), file.data(), file.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
BENCHMARK(BM_CopySameBytes1MB);

}  // namespace
