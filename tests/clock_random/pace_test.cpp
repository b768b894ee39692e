// The walk's pace on the headless backend's virtual time: when each step
// runs, how the waits sleep, and what the clock reads while paced.

#include "services/clock_random/pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc_timer.h"
#include "services/clock_random/clock_random.h"

namespace {

using clock_random::pace_run;
using clock_random::step_offset;
using clock_random::wait_for_step;

constexpr uint64_t millisecond = 1'000'000;
constexpr uint64_t second = 1'000'000'000;

class Pace : public testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::headless::install();
    backend->start_ticks();
    backend->set_wait_observer([this] { ++waits; });
    clock_random::reset_random_state();
  }
  void TearDown() override { clock_random::set_pace(0); }

  // Runs `count` steps at the pace, noting the virtual time each one ran at.
  std::vector<uint64_t> run_steps(int count) {
    std::vector<uint64_t> times;
    for (int i = 0; i < count; ++i) {
      wait_for_step(nullptr);
      times.push_back(backend->steady_nanoseconds());
    }
    return times;
  }

  platform::headless::HeadlessBackend* backend = nullptr;
  int waits = 0;
};

TEST(StepOffset, ExactNanosecondsWithoutOverflow) {
  struct Case {
    uint64_t step;
    int pace;
    uint64_t offset;
  };
  const Case cases[] = {
      {0, 10'000, 0},
      {1, 10'000, 100'000},
      {10'000, 10'000, second},
      {3, 7, 428'571'428},  // 3/7 s, cut to the nanosecond
      {7, 7, second},
      {1, 1, second},
      {1'000'000'000'000, 1'000'000, 1'000'000 * second},  // 11.6 days of steps
      {999'999, 1'000'000, 999'999'000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_offset(c.step, c.pace), c.offset) << c.step << " at " << c.pace;
}

TEST_F(Pace, UnpacedStepsNeverWait) {
  clock_random::set_pace(0);
  const std::vector<uint64_t> times = run_steps(1000);
  EXPECT_EQ(times.back(), 0u);
  EXPECT_EQ(waits, 0);
}

// Every step runs at its deadline from the first step, or in the same
// display refresh of the run after it (the headless display's 60 Hz, a
// given rate, at most 50 ms); the run keeps the rate exactly, in one sleep a
// refresh (and one more for each tick that wakes it).
TEST_F(Pace, StepsRunOnTheirDeadlinesInBatchesOfADisplayRefresh) {
  struct Case {
    uint64_t refresh;
    uint64_t batch;
  };
  const Case refreshes[] = {{platform::usual_refresh_nanoseconds, 16'666'667},
                            {millisecond, millisecond},
                            {6'944'444, 6'944'444},  // 144 Hz
                            {200 * millisecond, 50 * millisecond}};
  for (const Case& refresh : refreshes) {
    backend->set_refresh_nanoseconds(refresh.refresh);
    for (int pace : {10'000, 7'000, 333, 1}) {
      SCOPED_TRACE(::testing::Message() << pace << " steps a second, " << refresh.batch << " ns");
      clock_random::set_pace(pace);
      waits = 0;
      const int steps = std::max(pace * 2, 3);
      const std::vector<uint64_t> times = run_steps(steps);
      const uint64_t start = times.front();
      EXPECT_EQ(pace_run().start, start);
      EXPECT_EQ(pace_run().steps, static_cast<uint64_t>(steps));
      EXPECT_EQ(pace_run().batch, refresh.batch);
      int late = 0;
      for (size_t k = 0; k < times.size(); ++k) {
        const uint64_t due = start + step_offset(k, pace);
        if (times[k] < due || times[k] >= due + refresh.batch) ++late;
      }
      EXPECT_EQ(late, 0);
      const double seconds = static_cast<double>(times.back() - start) / second;
      const double batches = std::min(seconds * second / static_cast<double>(refresh.batch),
                                      static_cast<double>(steps));
      EXPECT_LE(waits, batches + seconds * 18.3 + 2);
    }
  }
}

// At 10,000 steps a second a tick holds 549 or 550 steps, give or take the
// 167 steps of one refresh's batch.
TEST_F(Pace, StepsPerTick) {
  clock_random::set_pace(10'000);
  std::map<uint64_t, int> steps_in_tick;
  for (int i = 0; i < 100'000; ++i) {
    wait_for_step(nullptr);
    ++steps_in_tick[backend->ticks()];
  }
  steps_in_tick.erase(steps_in_tick.rbegin()->first);  // the last tick is not over
  ASSERT_GT(steps_in_tick.size(), 150u);
  int steps = 0;
  for (const auto& [tick, in_tick] : steps_in_tick) {
    EXPECT_GE(in_tick, 549 - 167) << tick;
    EXPECT_LE(in_tick, 550 + 167) << tick;
    steps += in_tick;
  }
  // Over many ticks the batches even out.
  EXPECT_NEAR(static_cast<double>(steps) / static_cast<double>(steps_in_tick.size()), 549.3, 3);
}

// A step due a moment ago is caught up at once; one due long ago (a hold, the
// next walk) starts a new run instead of a burst.
TEST_F(Pace, ShortLagsCatchUpLongGapsStartAgain) {
  clock_random::set_pace(1'000);
  run_steps(100);
  const uint64_t start = pace_run().start;
  backend->advance_ticks(2);  // to tick 3 at 164.8 ms: step 100 is 64.8 ms late
  const uint64_t behind = backend->steady_nanoseconds();
  ASSERT_EQ(behind, static_cast<uint64_t>(platform::tick_offset(3).count()));
  run_steps(65);  // steps 100 to 164 were due: they run at once
  EXPECT_EQ(backend->steady_nanoseconds(), behind);
  EXPECT_EQ(pace_run().start, start);
  backend->advance_ticks(3);  // step 165 is now 164 ms late: a new run
  const uint64_t resumed = backend->steady_nanoseconds();
  run_steps(2);
  EXPECT_EQ(pace_run().start, resumed);
  EXPECT_EQ(pace_run().steps, 2u);
  EXPECT_EQ(pace_run().last_step, resumed + pace_run().batch);
}

// A break, hold or end waiting for the program ends the wait for the next
// step at once; other wake-ups (ticks) do not.
TEST_F(Pace, PendingStopEndsTheWaitEarly) {
  clock_random::set_pace(1);
  static bool stop = false;
  stop = false;
  platform::set_key_down_hook([] { stop = true; });
  backend->press_at(5, {});
  wait_for_step([] { return stop; });
  wait_for_step([] { return stop; });
  EXPECT_EQ(backend->ticks(), 5u);
  EXPECT_LT(backend->steady_nanoseconds(), second / 2);
  platform::set_key_down_hook(nullptr);
}

// Paced, the clock reads through the timer: each new reading is 5 or 6
// hundredths on from the one before, and about 549 steps read the same.
TEST_F(Pace, ClockReadsInTimerTicks) {
  clock_random::set_pace(10'000);
  backend->run_clock_from(3'600'000'000);  // 01:00:00, where a float holds 1/4096 s
  std::vector<int> readings;
  std::vector<int> steps_per_reading;
  for (int i = 0; i < 30'000; ++i) {
    wait_for_step(nullptr);
    const int hundredths =
        static_cast<int>(std::lround(clock_random::seconds_since_midnight() * 100.0));
    if (readings.empty() || readings.back() != hundredths) {
      readings.push_back(hundredths);
      steps_per_reading.push_back(0);
    }
    ++steps_per_reading.back();
  }
  ASSERT_GT(readings.size(), 50u);
  for (size_t i = 1; i < readings.size(); ++i) {
    const int step = readings[i] - readings[i - 1];
    EXPECT_TRUE(step == 5 || step == 6) << step;
  }
  for (size_t i = 1; i + 1 < steps_per_reading.size(); ++i) {
    EXPECT_GE(steps_per_reading[i], 539);
    EXPECT_LE(steps_per_reading[i], 560);
  }
}

// A walk across midnight keeps its deadlines: the steps keep their rate while
// the clock goes from 23:59:59.96 back to 0.
TEST_F(Pace, DeadlinesHoldAcrossMidnight) {
  clock_random::set_pace(10'000);
  backend->run_clock_from(platform::microseconds_a_day - 2'000'000);  // 23:59:58
  float highest = 0;
  float after = 0;
  bool crossed = false;
  std::vector<uint64_t> times;
  for (int i = 0; i < 40'000; ++i) {
    wait_for_step(nullptr);
    times.push_back(backend->steady_nanoseconds());
    const float reading = clock_random::seconds_since_midnight();
    if (reading < highest) crossed = true;
    if (crossed) after = reading;
    if (!crossed) highest = reading;
  }
  EXPECT_TRUE(crossed);
  EXPECT_EQ(highest, 86399.96f);
  EXPECT_LT(after, 2.1f);
  EXPECT_EQ(pace_run().steps, 40'000u);  // one run, never started again
  int late = 0;
  for (size_t k = 0; k < times.size(); ++k) {
    const uint64_t due = times.front() + step_offset(k, 10'000);
    if (times[k] < due || times[k] >= due + pace_run().batch) ++late;
  }
  EXPECT_EQ(late, 0);
}

}  // namespace
