// The scenario player's record walker alone: the same inputs and schedule as scenario_player,
// on a player without a compositor, so that far more inputs run in the same time.
namespace {
constexpr bool kRender = false;
}
#include "scenario_run.h"

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunScenario(data, size); }
