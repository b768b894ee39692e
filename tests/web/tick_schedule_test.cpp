#include "platform/web/tick_schedule.h"

#include <gtest/gtest.h>

namespace platform::web {
namespace {

TEST(TickSchedule, TicksFollowThePcTimerExactly) {
  EXPECT_DOUBLE_EQ(tick_offset_ms(0), 0.0);
  EXPECT_NEAR(tick_offset_ms(1), 54.9254, 1e-4);
  // 1,193,182 ticks take 65,536 seconds.
  EXPECT_DOUBLE_EQ(tick_offset_ms(1'193'182), 65'536'000.0);
}

TEST(TickSchedule, NothingIsDueBeforeTheStartOrBeforeTheFirstDeadline) {
  TickSchedule schedule;
  EXPECT_EQ(take_due_ticks(schedule, 1000), 0);
  start_schedule(schedule, 1000);
  EXPECT_EQ(take_due_ticks(schedule, 1054), 0);
  EXPECT_EQ(take_due_ticks(schedule, 1055), 1);
  EXPECT_NEAR(next_tick_ms(schedule), 1000 + 2 * 54.9254, 1e-3);
  start_schedule(schedule, 5000);  // a second start changes nothing
  EXPECT_NEAR(next_tick_ms(schedule), 1000 + 2 * 54.9254, 1e-3);
}

TEST(TickSchedule, LateLooksDoNotDriftTheTicks) {
  TickSchedule schedule;
  start_schedule(schedule, 0);
  int taken = 0;
  // Looks at uneven times, each up to 900 ms late, over ten seconds.
  for (double now : {130.0, 131.0, 900.0, 1799.0, 1800.0, 2500.0, 3333.0, 4200.0, 5000.0, 5900.0,
                     6700.0, 7500.0, 8400.0, 9100.0, 10'000.0})
    taken += take_due_ticks(schedule, now);
  EXPECT_EQ(taken, 182);  // 10 s at 18.2065 Hz
}

TEST(TickSchedule, AStallOfMoreThanASecondStartsAfreshWithOneTick) {
  TickSchedule schedule;
  start_schedule(schedule, 0);
  EXPECT_EQ(take_due_ticks(schedule, 60), 1);
  EXPECT_EQ(take_due_ticks(schedule, 60'000), 1);
  EXPECT_NEAR(next_tick_ms(schedule), 60'000 + 54.9254, 1e-3);
}

TEST(TickSchedule, AStoppedScheduleHasNothingDueAndARestartKeepsThePhase) {
  TickSchedule schedule;
  start_schedule(schedule, 0);
  EXPECT_EQ(take_due_ticks(schedule, 120), 2);
  stop_schedule(schedule);
  EXPECT_EQ(take_due_ticks(schedule, 10'000), 0);
  // Ten minutes later: no burst for the ticks passed while stopped, no fresh
  // start either, the next tick on the first start's grid.
  start_schedule(schedule, 600'000);
  EXPECT_EQ(schedule.count, 10'923u);  // tick 10,923 fell at 599,950.2 ms
  EXPECT_EQ(take_due_ticks(schedule, 600'000), 0);
  EXPECT_EQ(take_due_ticks(schedule, 600'005), 0);
  EXPECT_EQ(take_due_ticks(schedule, 600'006), 1);  // tick 10,924 at 600,005.1 ms
  EXPECT_DOUBLE_EQ(next_tick_ms(schedule), tick_offset_ms(10'925));
}

TEST(TickSchedule, ARestartRightOnATickLeavesThatTickPassed) {
  TickSchedule schedule;
  start_schedule(schedule, 0);
  stop_schedule(schedule);
  for (uint64_t count : {1ull, 2ull, 1000ull}) {
    SCOPED_TRACE(count);
    start_schedule(schedule, tick_offset_ms(count));
    EXPECT_DOUBLE_EQ(next_tick_ms(schedule), tick_offset_ms(count + 1));
    stop_schedule(schedule);
  }
}

}  // namespace
}  // namespace platform::web
