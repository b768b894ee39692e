// The clock reading, the reseed and the 24-bit linear congruential generator.

#include "services/clock_random/clock_random.h"

#include <cstring>

#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/clock_random/timer_clock.h"
#include "services/clock_random/walk_clock.h"

namespace clock_random {
namespace {

constexpr uint32_t multiplier = 0xFD43FD;
constexpr uint32_t increment = 0xC39EC3;
constexpr uint32_t seed_mask = 0xFFFFFF;  // the seed is 24 bits
constexpr float seed_range = 16777216.0f;

RandomState state;

float seconds_of(const platform::TimeOfDay& time) {
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // Both operands are exact in single precision (below 2^24), so the one
  // division rounds N / 100 correctly, ties to even, with no double rounding.
  return static_cast<float>(hundredths) / 100.0f;
}

}  // namespace

RandomState& random_state() {
  return state;
}

void reset_random_state() {
  state = RandomState{};
  discard_random_bytes();
}

float seconds_since_midnight() {
  // Paced, the walk runs at the old PC's speed and reads the clock as its
  // timer kept it, moving on with the walk's steps (walk_clock.h).
  if (pace() == 0) return seconds_of(platform::time_of_day());
  const int64_t tick = walk_clock_tick();
  if (tick < 0) return seconds_of(timer_time_of_day(platform::time_of_day()));
  // Hundreds of steps read each tick: its reading is worked out once.
  static int64_t last_tick = -1;
  static float last_reading = 0.0f;
  if (tick != last_tick) {
    last_tick = tick;
    last_reading = seconds_of(time_of_ticks(static_cast<uint32_t>(tick)));
  }
  return last_reading;
}

void reseed_random(double value) {
  uint64_t pattern = 0;  // the double's bits (std::memcpy: the page's libc++ has no bit_cast)
  std::memcpy(&pattern, &value, sizeof pattern);
  const uint32_t word = ((pattern >> 32) ^ (pattern >> 48)) & 0xFFFF;
  state.seed = (word << 8) | (state.seed & 0xFF);
}

int low_byte_after(int low, int64_t draws) {
  // Modulo 256 the step is a generator of its own, of period 256.
  auto byte = static_cast<uint32_t>(low);
  for (int64_t i = 0; i < draws % 256; ++i) byte = (byte * multiplier + increment) & 0xFF;
  return static_cast<int>(byte);
}

float next_random() {
  // Unsigned 32-bit arithmetic wraps; only the low 24 bits of the product count.
  state.seed = (state.seed * multiplier + increment) & seed_mask;
  // The generator runs on under the other sources; only the value drawn differs.
  const uint32_t drawn = seeded_walk_active()                      ? seeded_walk_bits()
                         : random_source() == RandomSource::kernel ? machine_random_bits()
                                                                   : state.seed;
  return static_cast<float>(drawn) / seed_range;
}

}  // namespace clock_random
