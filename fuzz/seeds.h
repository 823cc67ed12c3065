// Seed corpus of a fuzz target: written by the target itself, with the format writers,
// into the folder named by FUZZ_SEED_DIR before fuzzing starts.
//
//   static std::vector<std::vector<uint8_t>> Seeds() { ... }
//   ZAREL_FUZZ_SEEDS(Seeds)
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzseeds {
inline void Write(const std::vector<std::vector<uint8_t>>& seeds) {
  const char* dir = std::getenv("FUZZ_SEED_DIR");
  if (!dir) return;
  int n = 0;
  for (const auto& s : seeds) {
    std::string path = std::string(dir) + "/seed" + std::to_string(n++);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      if (!s.empty()) std::fwrite(s.data(), 1, s.size(), f);
      std::fclose(f);
    }
  }
}

// What a target read, kept so that the reads are not optimised away.
inline volatile uint32_t sink;
inline void Keep(uint32_t value) { sink = value; }
}  // namespace fuzzseeds

#define ZAREL_FUZZ_SEEDS(fn)                                   \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {         \
    fuzzseeds::Write(fn());                                    \
    return 0;                                                  \
  }
