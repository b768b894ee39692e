/*
 * Works out each tick's deadline from a start time and a tick count, so rounding does not build up
 * from tick to tick. Callers pass in the current time, and take_due_ticks moves the count past
 * every deadline reached.
 */
#include "platform/web/tick_schedule.h"

#include "platform/pc_timer.h"

namespace platform::web {
namespace {

constexpr double stall_ms = 1000;

}  // namespace

double tick_offset_ms(uint64_t count) {
  return static_cast<double>(count) * static_cast<double>(timer_divisor) * 1000 /
         static_cast<double>(timer_hertz);
}

void start_schedule(TickSchedule& schedule, double now_ms) {
  if (schedule.running) return;
  schedule.running = true;
  if (!schedule.begun) {
    schedule.begun = true;
    schedule.start_ms = now_ms;
    schedule.count = 0;
    return;
  }
  // The ticks that fell while stopped are passed, not taken: the next one
  // due is the first after now.
  const double elapsed = now_ms > schedule.start_ms ? now_ms - schedule.start_ms : 0;
  // The division is an estimate that rounding can leave one off, so the loops below settle it
  // against the real deadlines. With a tick of about 54.93 ms, 200 ms elapsed gives 3, and tick 4
  // is due next at about 219.7 ms.
  schedule.count = static_cast<uint64_t>(elapsed / tick_offset_ms(1));
  while (next_tick_ms(schedule) <= now_ms) ++schedule.count;
  while (schedule.count > 0 && schedule.start_ms + tick_offset_ms(schedule.count) > now_ms)
    --schedule.count;
}

void stop_schedule(TickSchedule& schedule) {
  schedule.running = false;
}

int take_due_ticks(TickSchedule& schedule, double now_ms) {
  if (!schedule.running || now_ms < next_tick_ms(schedule)) return 0;
  // Moving start_ms also moves the phase that later restarts take up.
  if (now_ms - next_tick_ms(schedule) > stall_ms) {
    schedule.start_ms = now_ms;
    schedule.count = 0;
    return 1;
  }
  int due = 0;
  while (now_ms >= next_tick_ms(schedule)) {
    ++schedule.count;
    ++due;
  }
  return due;
}

double next_tick_ms(const TickSchedule& schedule) {
  return schedule.start_ms + tick_offset_ms(schedule.count + 1);
}

}  // namespace platform::web
