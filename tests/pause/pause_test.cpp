/*
 * Checks on virtual time when a pause ends: after its ticks, at a key press or at a request to end
 * the program. Each pause starts at tick 0 of a fresh run, so the backend's tick count afterwards
 * is the length of the pause.
 */
#include "services/input/pause.h"

#include <gtest/gtest.h>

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
  // 3 seconds at 18.2 ticks are 54.6, rounded to 55; 4 are 72.8, rounded to 73.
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
  ASSERT_EQ(platform::key_queue().size(), 1);
  EXPECT_EQ(platform::key_queue().pop()->character, 'd');
}

TEST(Pause, ShiftAloneEndsItAndQueuesNothing) {
  auto& backend = test_support::fresh_run();
  // Shift has no character to queue, yet its key-down alone cuts the pause short at tick 7 of 55.
  backend.press_at(7, KeyDown{KeyKind::shift, false, false, true});
  input::pause_seconds(3);
  EXPECT_EQ(backend.ticks(), 7u);
  EXPECT_TRUE(platform::key_queue().empty());
}

TEST(Pause, AKeyTypedBeforeThePauseDoesNotEndIt) {
  auto& backend = test_support::fresh_run();
  backend.type(PcKey{13, 0});
  input::pause_seconds(1);
  // The full 18 ticks pass, and the earlier key is still queued for the next reader.
  EXPECT_EQ(backend.ticks(), 18u);
  EXPECT_EQ(platform::key_queue().size(), 1);
}

TEST(Pause, ZeroAndOutOfRangeCountsWaitForAKeyOnly) {
  // Both sides of the timed range, 1 to 131071, are tried; only the key at tick 5000 ends these.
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
  // Asked for before the pause begins, so not one tick may pass.
  platform::request_quit();
  EXPECT_EQ(platform::headless::run([] { input::pause_seconds(3); }), 0);
  EXPECT_EQ(backend.ticks(), 0u);
}

}  // namespace
