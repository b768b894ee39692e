#pragma once
// The walk's pace: its steps run at a fixed rate against deadlines counted
// from the first step, and the clock then reads as the PC's timer kept it,
// moving on with the steps (walk_clock.h). Unpaced, the walk runs as fast as
// it can on the fine clock.

#include <cstdint>

#include "services/clock_random/walk_clock.h"

namespace clock_random {

// Steps a second when the command line sets none. bench/walk_durations.cpp
// simulates whole walks at a rate: at this one the median walk lasts about
// 3.5 seconds and nine in ten end within 17 (the README has the figures).
inline constexpr int default_pace = 9'000;
// The fastest pace that may be asked for.
inline constexpr int max_pace = 1'000'000;

// Steps of the walk per second; 0 runs the walk unpaced on the fine clock.
// Setting it forgets the walk's clock and any replay (walk_clock.h).
void set_pace(int steps_per_second);
// The rate set_pace left, read inline by every step's clock reading.
extern int the_pace;
inline int pace() {
  return the_pace;
}

// The run of steps in progress: when its first step ran, how many have run
// and when the last one did (steady nanoseconds, platform::steady_nanoseconds),
// and the length of its batches: the display's frame time.
struct PaceRun {
  uint64_t start = 0;
  uint64_t steps = 0;
  uint64_t last_step = 0;
  uint64_t batch = 1;
};
extern PaceRun the_pace_run;
inline const PaceRun& pace_run() {
  return the_pace_run;
}

// The next step starts a new run (program start, tests); the rate stays.
void restart_pace();

// wait_for_step's steps of a paced walk that is no untimed replay.
void wait_for_timed_step(bool (*stop_pending)());

// Waits until the walk's next step is due; returns at once when unpaced. A
// step due long ago (after a hold, between walks, after the machine stalled
// for longer than a tenth of a second) starts a new run instead of a burst.
// The steps due within the same display refresh of the run
// (platform::refresh_nanoseconds, 50 ms at most) run together at its end, so
// the program wakes once for each picture that shows them. The wait
// ends early when `stop_pending` says that a break, hold or end is waiting.
// Each step moves the walk's clock on; a new run reads it afresh. The steps of
// an untimed replay run at once.
inline void wait_for_step(bool (*stop_pending)()) {
  if (the_pace == 0) return;
  if (!untimed_replay()) return wait_for_timed_step(stop_pending);
  walk_clock_step(false);
  ++the_pace_run.steps;
}

// When step `step` of a run is due, in nanoseconds after its first step.
uint64_t step_offset(uint64_t step, int steps_per_second);

}  // namespace clock_random
