/*
 * Runs pauses on a headless backend with virtual time and checks the tick at which each one ends.
 * A test takes a fresh backend first, schedules its key presses by tick, then calls the pause,
 * which lasts until its time is up, a key goes down or the program is asked to end. Expected ticks
 * are absolute because a run starts at tick 0. The last tests also check when the backend delivers
 * ticks at all, and that a later pause keeps to the timer's phase.
 */
#include "services/input/pause.h"

#include <gtest/gtest.h>

#include "platform/pc_timer.h"
#include "platform/platform.h"
#include "tests/support/fresh_run.h"

namespace {

using platform::KeyDown;
using platform::KeyKind;
using platform::PcKey;

// The tick at which a pause of `seconds` started at tick 0 ends.
uint64_t ticks_waited(int32_t seconds) {
  auto& backend = test_support::fresh_run();
  input::pause_seconds(seconds);
  return backend.ticks();
}

TEST(Pause, WaitsEighteenTicksASecondAndOneMoreEveryFiveSeconds) {
  // The count is 18.2 ticks a second rounded to the nearest tick: 3 seconds make 54.6, so 55,
  // while 2 make 36.4, so 36. For 131071 seconds the extra ticks are 131071 / 5 = 26214.2, so
  // 26214.
  EXPECT_EQ(ticks_waited(3), 55u);
  EXPECT_EQ(ticks_waited(1), 18u);
  EXPECT_EQ(ticks_waited(2), 36u);
  EXPECT_EQ(ticks_waited(4), 73u);
  EXPECT_EQ(ticks_waited(5), 91u);
  EXPECT_EQ(ticks_waited(131071), 18u * 131071 + 26214);
}

TEST(Pause, AKeyEndsItAndStaysInTheQueue) {
  auto& backend = test_support::fresh_run();
  backend.type_at(10, PcKey{'d', 0});
  input::pause_seconds(3);
  EXPECT_EQ(backend.ticks(), 10u);
  // A fatal check, because the next line dereferences what it pops.
  ASSERT_EQ(platform::key_queue().size(), 1);
  EXPECT_EQ(platform::key_queue().pop()->character, 'd');
}

TEST(Pause, ShiftAloneEndsItAndQueuesNothing) {
  auto& backend = test_support::fresh_run();
  backend.press_at(7, KeyDown{KeyKind::shift, false, false, true});
  input::pause_seconds(3);
  EXPECT_EQ(backend.ticks(), 7u);
  EXPECT_TRUE(platform::key_queue().empty());
}

TEST(Pause, AKeyTypedBeforeThePauseDoesNotEndIt) {
  auto& backend = test_support::fresh_run();
  backend.type(PcKey{13, 0});
  input::pause_seconds(1);
  EXPECT_EQ(backend.ticks(), 18u);
  EXPECT_EQ(platform::key_queue().size(), 1);
}

TEST(Pause, ZeroAndOutOfRangeCountsWaitForAKeyOnly) {
  // 131072 is one past the longest timed pause, so it waits for the key just as 0 and the negative
  // counts do.
  for (int32_t seconds : {0, -1, 131072, INT32_MIN}) {
    SCOPED_TRACE(seconds);
    auto& backend = test_support::fresh_run();
    backend.type_at(5000, PcKey{'x', 0});
    input::pause_seconds(seconds);
    EXPECT_EQ(backend.ticks(), 5000u);
  }
}

TEST(Pause, ARequestToEndTheProgramEndsItAtOnce) {
  auto& backend = test_support::fresh_run();
  platform::request_quit();
  EXPECT_EQ(platform::headless::run([] { input::pause_seconds(3); }), 0);
  EXPECT_EQ(backend.ticks(), 0u);
  EXPECT_FALSE(backend.ticks_running());
}

// Whether ticks were delivered while the pause waited, and after it.
struct TicksSeen {
  bool during = false;
  // Starts at the value the test rejects, so only a reading taken after the pause can pass.
  bool after = true;
};

TicksSeen ticks_seen(int32_t seconds, bool key_ends_it) {
  auto& backend = test_support::fresh_run();
  TicksSeen seen;
  backend.set_wait_observer([&] { seen.during = backend.ticks_running(); });
  if (key_ends_it) backend.type_at(9, PcKey{'k', 0});
  input::pause_seconds(seconds);
  seen.after = backend.ticks_running();
  return seen;
}

TEST(Pause, TicksRunOnlyWhileATimedPauseCountsThem) {
  struct Case {
    int32_t seconds;
    bool key_ends_it;
    bool ticks_during;
  };
  // The last two have no time limit and need the key at tick 9 to end; the 3-second pause is cut
  // short by it.
  for (const Case& c : {Case{1, false, true}, Case{3, true, true}, Case{0, true, false},
                        Case{131072, true, false}}) {
    SCOPED_TRACE(c.seconds);
    const TicksSeen seen = ticks_seen(c.seconds, c.key_ends_it);
    EXPECT_EQ(seen.during, c.ticks_during);
    EXPECT_FALSE(seen.after);
  }
}

TEST(Pause, AfterTicksStoodStillAPauseStillEndsOnItsTickOfTheTimersPhase) {
  auto& backend = test_support::fresh_run();
  input::pause_seconds(1);
  ASSERT_EQ(backend.ticks(), 18u);
  // Half a tick and more without ticks, then a second pause: its 18 ticks are
  // the timer's own, from tick 21 on, not a fresh count from its start.
  const uint64_t mid_tick = static_cast<uint64_t>(platform::tick_offset(20).count()) + 30'000'000;
  platform::wait_until(platform::wake_count(), mid_tick);
  ASSERT_EQ(backend.steady_nanoseconds(), mid_tick);
  input::pause_seconds(1);
  // Tick 21 is the first one counted, so the 18th is 21 + 17 = 38.
  EXPECT_EQ(backend.ticks(), 38u);
  EXPECT_EQ(backend.steady_nanoseconds(), static_cast<uint64_t>(platform::tick_offset(38).count()));
}

}  // namespace
