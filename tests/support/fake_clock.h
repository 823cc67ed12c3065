// A clock that moves only when told to: Sleep advances it by the time asked for
// (plus `sleepOverrun`, to model a platform whose short sleeps last longer) and is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"

class FakeClock : public platform::Clock {
 public:
  explicit FakeClock(uint32_t start = 0) : now(start) {}

  uint32_t Now() override {
    ++reads;
    if (beforeRead) beforeRead();
    return now;
  }
  void Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms + sleepOverrun;  // wraps like the real count
    if (onSleep) onSleep(ms);
  }
  void Advance(uint32_t ms) { now += ms; }

  uint32_t now;
  uint32_t sleepOverrun = 0;
  int reads = 0;
  std::vector<uint32_t> sleeps;
  std::function<void(uint32_t)> onSleep;  // called after each sleep, when set
  std::function<void()> beforeRead;       // called by each Now before it answers, when set
};
