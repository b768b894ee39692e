// The clock reading when it is not the last tick's, the generator's start and
// its low byte, and the draws that do not come from it.

#include "services/clock_random/clock_random.h"

#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/clock_random/timer_clock.h"
#include "services/clock_random/walk_clock.h"

namespace clock_random {
namespace {

float seconds_of(const platform::TimeOfDay& time) {
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // Both operands are exact in single precision (below 2^24), so the one
  // division rounds N / 100 correctly, ties to even, with no double rounding.
  return static_cast<float>(hundredths) / 100.0f;
}

}  // namespace

RandomState the_random_state;
TickReading the_tick_reading;

void reset_random_state() {
  the_random_state = RandomState{};
  discard_random_bytes();
}

float read_clock_afresh() {
  // Paced, the walk runs at the old PC's speed and reads the clock as its
  // timer kept it, moving on with the walk's steps (walk_clock.h).
  if (pace() == 0) return seconds_of(platform::time_of_day());
  const int64_t tick = walk_clock_tick();
  if (tick < 0) return seconds_of(timer_time_of_day(platform::time_of_day()));
  the_tick_reading = {tick, seconds_of(time_of_ticks(static_cast<uint32_t>(tick)))};
  return the_tick_reading.seconds;
}

int low_byte_after(int low, int64_t draws) {
  // Modulo 256 the step is a generator of its own, of period 256.
  auto byte = static_cast<uint32_t>(low);
  for (int64_t i = 0; i < draws % 256; ++i)
    byte = (byte * generator_multiplier + generator_increment) & 0xFF;
  return static_cast<int>(byte);
}

float draw_from_elsewhere() {
  const uint32_t drawn = seeded_walk_active() ? seeded_walk_bits() : machine_random_bits();
  return static_cast<float>(drawn) / seed_range;
}

}  // namespace clock_random
