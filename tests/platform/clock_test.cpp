/*
 * Checks that the system clock sleeps long enough and that the fake clock advances, records and
 * wraps.
 */
#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "platform/clock.h"

TEST(SystemClock, SleepLastsAtLeastItsTime) {
  platform::SystemClock clock;
  uint32_t before = clock.Now();
  clock.Sleep(5);
  EXPECT_GE(uint32_t(clock.Now() - before), 5u);  // unsigned difference: correct across the wrap
}

TEST(FakeClock, SleepAdvancesAndIsRecordedAndWraps) {
  FakeClock clock(0xFFFFFFF0u);
  // Starting 16 below the wrap, 20 slept plus 1 overrun ends at 5.
  clock.sleepOverrun = 1;
  clock.Sleep(20);
  EXPECT_EQ(clock.Now(), 5u);
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{20});
}
