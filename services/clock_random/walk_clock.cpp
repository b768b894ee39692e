#include "services/clock_random/walk_clock.h"

#include "platform/pc_timer.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"

namespace clock_random {
namespace {

// A tick in the walk's count at a pace of one step a second.
constexpr int64_t count_a_tick_at_one = static_cast<int64_t>(platform::timer_divisor);

// The walk's clock data and a replay's, beside its count (walk_clock.h).
struct WalkClockRecords {
  WalkClockData data;
  WalkClockData replayed;
  size_t next_reread = 0;  // the replayed re-read still to come
};

WalkClockRecords records;
WalkClockCount& clock = the_walk_clock;

bool read_in_range(const WalkClockRead& read, int pace) {
  return read.tick >= 0 && read.tick < ticks_a_day && read.phase >= 0 &&
         read.phase < pace * count_a_tick_at_one;
}

void set_reading(const WalkClockRead& read) {
  clock.tick = read.tick;
  clock.count = read.phase;
}

void aim_at_next_reread() {
  const std::vector<WalkClockReread>& rereads = records.replayed.rereads;
  clock.next_reread_step = clock.replaying && records.next_reread < rereads.size()
                               ? rereads[records.next_reread].step
                               : INT64_MAX;
}

WalkClockRead read_real_clock() {
  return read_at(platform::microseconds_since_midnight(platform::time_of_day()), pace());
}

}  // namespace

WalkClockCount the_walk_clock;

void read_walk_clock_afresh(bool new_run) {
  if (clock.replaying) {
    clock.starting = false;
    set_reading(records.replayed.start);
    RandomState& random = random_state();
    random.seed = (random.seed & ~0xFFu) | static_cast<uint32_t>(records.replayed.seed_low);
    records.data = records.replayed;
  } else if (clock.starting || clock.tick < 0) {
    set_reading(read_real_clock());
    if (clock.starting)
      // A seeded walk's draws come from its seed, not the generator.
      records.data = {random_source() == RandomSource::generator && !seeded_walk_active(),
                      {clock.tick, clock.count},
                      static_cast<int>(random_state().seed & 0xFF),
                      {}};
    clock.starting = false;
  } else if (new_run) {
    set_reading(read_real_clock());
    records.data.rereads.push_back({clock.steps, {clock.tick, clock.count}});
  }
}

// A replay reads the clock afresh where its walk did.
void take_replayed_reread() {
  set_reading(records.replayed.rereads[records.next_reread++].read);
  aim_at_next_reread();
}

void begin_walk() {
  clock.starting = true;
  clock.steps = 0;
  records.next_reread = 0;
  aim_at_next_reread();
  records.data = WalkClockData{};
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
  records.replayed = data;
  records.replayed.replayable = true;
  aim_at_next_reread();
  return true;
}

void end_replay() {
  clock.replaying = false;
  clock.timed = true;
  records.replayed = WalkClockData{};
  aim_at_next_reread();
}

const WalkClockData& walk_clock_data() {
  return records.data;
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

void reset_walk_clock() {
  clock = WalkClockCount{};
  records = WalkClockRecords{};
  clock.count_a_tick = pace() * count_a_tick_at_one;
}

}  // namespace clock_random
