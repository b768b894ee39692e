// The clock as the PC's timer keeps it: whole ticks since midnight, and the
// time of day worked out from the tick count.

#include "services/clock_random/timer_clock.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/pc_timer.h"

namespace {

using clock_random::ticks_since_midnight;
using clock_random::time_of_ticks;
using platform::TimeOfDay;

constexpr uint32_t last_tick = 1'573'042;  // the last whole tick before midnight

int hundredths_of(const TimeOfDay& time) {
  return ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
}

TEST(TimerClock, WholeTicksSinceMidnight) {
  const std::pair<TimeOfDay, uint32_t> cases[] = {
      {{0, 0, 0, 0}, 0},
      {{0, 0, 0, 5, 4925}, 0},   // 54,925 us: just before the first tick
      {{0, 0, 0, 5, 4926}, 1},   // tick 1 falls at 54,925.4 us
      {{0, 0, 1, 0}, 18},        // 18.2 ticks a second
      {{1, 0, 0, 0}, 65'543},    // 3,600 s x 18.2065 = 65,543.5
      {{12, 0, 0, 0}, 786'521},  // noon: half of the day's 1,573,042.7 ticks
      {{23, 59, 59, 99, 9999}, last_tick},
  };
  for (const auto& [time, ticks] : cases)
    EXPECT_EQ(ticks_since_midnight(time), ticks)
        << time.hours << ":" << time.minutes << ":" << time.seconds << "." << time.hundredths
        << " +" << time.microseconds << " us";
}

// Over the whole day, each tick moves the hundredths on by 5 or 6, carrying
// into the seconds, minutes and hours; the day's last tick reads 23:59:59.96.
TEST(TimerClock, HundredthsAdvanceInStepsOfFiveOrSixAllDay) {
  EXPECT_EQ(hundredths_of(time_of_ticks(0)), 0);
  int wrong_steps = 0;
  int before = 0;
  for (uint32_t tick = 1; tick <= last_tick; ++tick) {
    const TimeOfDay time = time_of_ticks(tick);
    const int now = hundredths_of(time);
    if ((now - before != 5 && now - before != 6) || time.microseconds != 0) ++wrong_steps;
    before = now;
  }
  EXPECT_EQ(wrong_steps, 0);
  const TimeOfDay last = time_of_ticks(last_tick);
  EXPECT_EQ(last.hours, 23);
  EXPECT_EQ(last.minutes, 59);
  EXPECT_EQ(last.seconds, 59);
  EXPECT_EQ(last.hundredths, 96);
}

// A reading through the timer is the start of the tick the time is in: it
// never runs ahead of the fine clock, and lags it by less than one tick.
TEST(TimerClock, ReadsTheStartOfTheCurrentTick) {
  for (uint64_t us = 0; us < platform::microseconds_a_day; us += 7'777'777) {
    const TimeOfDay fine = platform::time_of_day_at(us);
    const uint64_t read =
        platform::microseconds_since_midnight(clock_random::timer_time_of_day(fine));
    EXPECT_LE(read, us);
    EXPECT_LT(us - read, 54'926u + 10'000u) << us;  // a tick, and the hundredth cut off
  }
}

}  // namespace
