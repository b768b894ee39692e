#pragma once
// The PC timer's 1,193,182 / 65,536 Hz tick against absolute deadlines on a
// monotonic clock in milliseconds, so that the ticks do not drift however
// late each one is noticed. Between a stop and the next start no tick is
// due; the start takes up the first start's phase again.

#include <cstdint>

namespace platform::web {

struct TickSchedule {
  bool running = false;  // between start_schedule and stop_schedule
  bool begun = false;    // started at least once: start_ms holds the phase
  double start_ms = 0;   // when tick 0 was due
  uint64_t count = 0;    // ticks taken or passed since then
};

// The time of tick `count` after the schedule's start.
double tick_offset_ms(uint64_t count);

// Ticks are due from the next one after `now_ms` on; a no-op while running.
void start_schedule(TickSchedule& schedule, double now_ms);
void stop_schedule(TickSchedule& schedule);

// The ticks due by `now_ms`, counted as taken; none while stopped. Further
// behind than a second (a hidden page, a suspended machine), the schedule
// starts afresh with one tick instead of catching up in a burst.
int take_due_ticks(TickSchedule& schedule, double now_ms);

// When the next tick is due.
double next_tick_ms(const TickSchedule& schedule);

}  // namespace platform::web
