// The scenario player with everything drawn: a compositor with the built-in text layouts and
// scripted glyphs under the player (fuzz/scenario_run.h).
namespace {
constexpr bool kRender = true;
}
#include "scenario_run.h"

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunScenario(data, size); }
