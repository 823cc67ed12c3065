// The frame clock: milliseconds of a steady clock as an unsigned 32-bit count that wraps
// after about 49.7 days, and a sleep. Behind an interface so that tests drive time themselves.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps at 2^32. Compare with unsigned arithmetic.
  virtual uint32_t Now() = 0;
  // Blocks the thread for about `ms` milliseconds (at least that long).
  virtual void Sleep(uint32_t ms) = 0;
};

// The steady clock of the machine.
class SystemClock : public Clock {
 public:
  uint32_t Now() override;
  void Sleep(uint32_t ms) override;
};

}  // namespace platform
