#pragma once
// The paced walk's clock, as a PC's timer kept it while the walk ran: read
// from the real clock at the walk's first step, it then moves on with the
// walk's own steps, one timer tick every pace x 65,536 / 1,193,182 steps, and
// is read afresh only when a hold or a stall starts the pace's count again
// (pace.h). The reading of every step thus follows from the walk's start and
// its re-reads, which is all a replay needs.

#include <cstdint>
#include <vector>

#include "platform/pc_timer.h"

namespace clock_random {

// The timer's ticks in a day, as the real clock gives them: 0 to 1,573,042
// since midnight (the last one cut short by midnight), then 0 again.
inline constexpr int64_t ticks_a_day = static_cast<int64_t>(
    platform::microseconds_a_day * platform::timer_hertz / (platform::timer_divisor * 1'000'000) +
    1);

// A reading of the real clock: the timer's tick since midnight, and how far
// into it, in the walk's count: each step adds 1,193,182 and a tick holds
// pace x 65,536, so the phase is below pace x 65,536.
struct WalkClockRead {
  int64_t tick = 0;
  int64_t phase = 0;
};

// The real clock read afresh before step `step` of the walk (from 1).
struct WalkClockReread {
  int64_t step = 0;
  WalkClockRead read;
};

// What a walk's clock read: with the walk's pace, enough to give every
// step's reading again. A record's line carries it as it is.
struct WalkClockData {
  // The walk was paced, its clock followed its steps and its draws came from
  // the generator: the walk can be replayed.
  bool replayable = false;
  WalkClockRead start;  // read at the walk's first step
  int seed_low = 0;     // the generator's low byte then
  std::vector<WalkClockReread> rereads;
};

// Whether a walk of `steps` steps at `pace` could have read `data`: a pace
// from 1 to max_pace, every reading within the day and its tick, a byte, and
// the re-reads after the first step, one a step at most, in order, none past
// the walk's last step. The one check of replay data, wherever they come from.
bool replay_data_fit(const WalkClockData& data, int pace, int64_t steps);

// The game's walk begins: its first step reads the real clock as its start.
void begin_walk();

// The next walk (begin_walk) reads its clock from `data` instead of the real
// clock, at `pace` (set_pace), and starts the generator's low byte from it.
// `timed`: its steps keep the pace against real deadlines; untimed they run
// at once. False, with nothing changed, when no walk of this program could
// have read `data` (replay_data_fit).
bool replay_walk(const WalkClockData& data, int pace, bool timed);
// Back to the real clock after a replay.
void end_replay();

// The walk's clock data so far (the last walk's, once it is over).
const WalkClockData& walk_clock_data();

// The tick and phase of a real time of day (microseconds since midnight) at
// `pace` steps a second.
WalkClockRead read_at(uint64_t microseconds, int pace);

// What each step moves on or reads of the walk's clock. walk_clock.cpp keeps
// it; the steps that only move it on run inline (walk_clock_step), since a
// replay runs hundreds of millions of them.
struct WalkClockCount {
  int64_t steps = 0;         // steps of the walk so far
  int64_t tick = -1;         // the current step's tick; -1 before any step
  int64_t count = 0;         // how far into that tick, in the walk's count
  int64_t count_a_tick = 0;  // a tick in the walk's count at the pace set with the clock
  bool starting = false;     // begin_walk was called: the next step is the walk's first
  bool replaying = false;    // the readings come from a replayed walk's data
  bool timed = true;         // the replay's steps keep the pace
  // The step of the replayed re-read still to come, or INT64_MAX: one
  // comparison a step.
  int64_t next_reread_step = INT64_MAX;
};
extern WalkClockCount the_walk_clock;

// walk_clock_step's steps whose reading does not follow from the last one
// (the walk's first, or, live, one that starts the pace's count afresh), and
// a replay's re-read, out of line.
void read_walk_clock_afresh(bool new_run);
void take_replayed_reread();

// Called by the pace for every paced step, before it runs; `new_run` when the
// step starts the pace's count afresh. A step adds the timer's input cycles
// of one step, times the pace, to the count, and the tick moves by every
// whole tick the count passes (65,536 cycles, times the pace: exact,
// whatever the pace); past the day's last tick it starts again from 0.
inline void walk_clock_step(bool new_run) {
  WalkClockCount& clock = the_walk_clock;
  ++clock.steps;
  // A replay's steps after its first read the record, not the real clock.
  if (!clock.starting && (clock.replaying || (!new_run && clock.tick >= 0))) {
    clock.count += static_cast<int64_t>(platform::timer_hertz);
    if (clock.count >= clock.count_a_tick) {
      clock.tick = (clock.tick + clock.count / clock.count_a_tick) % ticks_a_day;
      clock.count %= clock.count_a_tick;
    }
  } else {
    read_walk_clock_afresh(new_run);
  }
  if (clock.steps == clock.next_reread_step) take_replayed_reread();
}

// The current step's reading, in ticks since midnight; -1 before any paced
// step has run since the pace was set.
inline int64_t walk_clock_tick() {
  return the_walk_clock.tick;
}

// Whether a replay's steps run without waiting.
inline bool untimed_replay() {
  return the_walk_clock.replaying && !the_walk_clock.timed;
}

// Forgets the walk and any replay (program start, tests, a new pace).
void reset_walk_clock();

}  // namespace clock_random
