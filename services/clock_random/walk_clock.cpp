#include "services/clock_random/walk_clock.h"

#include "platform/pc_timer.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"

namespace clock_random {
namespace {

// A step adds the timer's input cycles of one step, times the pace; a tick is
// 65,536 cycles, times the pace: exact, whatever the pace.
constexpr int64_t count_a_step = static_cast<int64_t>(platform::timer_hertz);
constexpr int64_t count_a_tick_at_one = static_cast<int64_t>(platform::timer_divisor);

struct WalkClock {
  WalkClockData data;
  bool starting = false;     // begin_walk was called: the next step is the walk's first
  int64_t steps = 0;         // steps of the walk so far
  int64_t tick = -1;         // the current step's tick; -1 before any step
  int64_t count = 0;         // how far into that tick, in the walk's count
  int64_t count_a_tick = 0;  // a tick in the walk's count at the pace set with the clock
  bool replaying = false;    // the readings come from `replayed`
  bool timed = true;         // the replay's steps keep the pace
  WalkClockData replayed;
  size_t next_reread = 0;  // the replayed re-read still to come
};

WalkClock clock;

bool read_in_range(const WalkClockRead& read, int pace) {
  return read.tick >= 0 && read.tick < ticks_a_day && read.phase >= 0 &&
         read.phase < pace * count_a_tick_at_one;
}

void set_reading(const WalkClockRead& read) {
  clock.tick = read.tick;
  clock.count = read.phase;
}

WalkClockRead read_real_clock() {
  return read_at(platform::microseconds_since_midnight(platform::time_of_day()), pace());
}

// One step on: the count moves by a step, the tick by every whole tick it
// passes; past the day's last tick it starts again from 0.
void advance() {
  clock.count += count_a_step;
  if (clock.count < clock.count_a_tick) return;
  clock.tick = (clock.tick + clock.count / clock.count_a_tick) % ticks_a_day;
  clock.count %= clock.count_a_tick;
}

// A step whose reading does not follow from the last one: the walk's first,
// or, live, one that starts the pace's count afresh. Kept out of line, so
// that the steps between, which only move the clock on, stay short.
[[gnu::noinline]] void read_afresh(bool new_run) {
  if (clock.replaying) {
    clock.starting = false;
    set_reading(clock.replayed.start);
    RandomState& random = random_state();
    random.seed = (random.seed & ~0xFFu) | static_cast<uint32_t>(clock.replayed.seed_low);
    clock.data = clock.replayed;
  } else if (clock.starting || clock.tick < 0) {
    set_reading(read_real_clock());
    if (clock.starting)
      // A seeded walk's draws come from its seed, not the generator.
      clock.data = {random_source() == RandomSource::generator && !seeded_walk_active(),
                    {clock.tick, clock.count},
                    static_cast<int>(random_state().seed & 0xFF),
                    {}};
    clock.starting = false;
  } else if (new_run) {
    set_reading(read_real_clock());
    clock.data.rereads.push_back({clock.steps, {clock.tick, clock.count}});
  }
}

// A replay reads the clock afresh where its walk did.
void take_replayed_reread() {
  const std::vector<WalkClockReread>& rereads = clock.replayed.rereads;
  if (clock.next_reread < rereads.size() && rereads[clock.next_reread].step == clock.steps)
    set_reading(rereads[clock.next_reread++].read);
}

}  // namespace

void begin_walk() {
  clock.starting = true;
  clock.steps = 0;
  clock.next_reread = 0;
  clock.data = WalkClockData{};
  restart_pace();
}

bool replay_data_fit(const WalkClockData& data, int pace, int64_t steps) {
  if (pace < 1 || pace > max_pace || !read_in_range(data.start, pace) || data.seed_low < 0 ||
      data.seed_low > 255)
    return false;
  int64_t last_step = 1;  // a re-read comes after the first step, one a step at most
  for (const WalkClockReread& reread : data.rereads) {
    if (reread.step <= last_step || reread.step > steps || !read_in_range(reread.read, pace))
      return false;
    last_step = reread.step;
  }
  return true;
}

bool replay_walk(const WalkClockData& data, int pace, bool timed) {
  if (!replay_data_fit(data, pace, INT64_MAX)) return false;
  set_pace(pace);
  clock.replaying = true;
  clock.timed = timed;
  clock.replayed = data;
  clock.replayed.replayable = true;
  return true;
}

void end_replay() {
  clock.replaying = false;
  clock.timed = true;
  clock.replayed = WalkClockData{};
}

bool untimed_replay() {
  return clock.replaying && !clock.timed;
}

const WalkClockData& walk_clock_data() {
  return clock.data;
}

WalkClockRead read_at(uint64_t microseconds, int pace) {
  // Below 2^37 microseconds a day times 2^21, and the remainder (below
  // 65,536 x 10^6) times a pace of at most 10^6: exact in 64 bits.
  const uint64_t cycles_micro = microseconds * platform::timer_hertz;
  const uint64_t tick_micro = platform::timer_divisor * 1'000'000;
  const uint64_t within = cycles_micro % tick_micro;
  return {static_cast<int64_t>(cycles_micro / tick_micro),
          static_cast<int64_t>(within * static_cast<uint64_t>(pace) / 1'000'000)};
}

void walk_clock_step(bool new_run) {
  ++clock.steps;
  // A replay's steps after its first read the record, not the real clock.
  if (!clock.starting && (clock.replaying || (!new_run && clock.tick >= 0)))
    advance();
  else
    read_afresh(new_run);
  if (clock.replaying) take_replayed_reread();
}

int64_t walk_clock_tick() {
  return clock.tick;
}

void reset_walk_clock() {
  clock = WalkClock{};
  clock.count_a_tick = pace() * count_a_tick_at_one;
}

}  // namespace clock_random
