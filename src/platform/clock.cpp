#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

uint32_t SystemClock::Now() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return uint32_t(uint64_t(ms.count()));  // keeps the low 32 bits: the count wraps
}

void SystemClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
