#pragma once
// The clock reading and the random generator that the walk reseeds from it
// before every draw.

#include <cstdint>
#include <cstring>

#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/clock_random/walk_clock.h"

namespace clock_random {

// The generator's 24-bit seed; 327680 when the program starts, and never reset
// between games.
struct RandomState {
  uint32_t seed = 327680;
};

// The one generator. The walk's three calls a step (the reading, the reseed,
// the draw) are inline over it and the clock's records: a replay runs them
// hundreds of millions of times.
extern RandomState the_random_state;
inline RandomState& random_state() {
  return the_random_state;
}

// Puts the seed back to its start value (program start, tests).
void reset_random_state();

// The paced walk's last tick read and its reading: hundreds of steps read
// each tick, whose reading is worked out once.
struct TickReading {
  int64_t tick = INT64_MIN;  // none yet
  float seconds = 0.0f;
};
extern TickReading the_tick_reading;

// seconds_since_midnight when the reading is not the last tick's.
float read_clock_afresh();

// Seconds since local midnight, to the clock's hundredths, rounded to single
// precision: 0 to 86399.9921875. While the walk is paced (pace.h) the clock
// is read through the PC's timer (timer_clock.h).
inline float seconds_since_midnight() {
  if (pace() != 0 && walk_clock_tick() == the_tick_reading.tick) return the_tick_reading.seconds;
  return read_clock_afresh();
}

// Replaces bits 8 to 23 of the seed with a 16-bit word mixed from the upper
// half of the value's 64-bit pattern; bits 0 to 7 stay.
inline void reseed_random(double value) {
  uint64_t pattern = 0;  // the double's bits (std::memcpy: the page's libc++ has no bit_cast)
  std::memcpy(&pattern, &value, sizeof pattern);
  const uint32_t word = ((pattern >> 32) ^ (pattern >> 48)) & 0xFFFF;
  the_random_state.seed = (word << 8) | (the_random_state.seed & 0xFF);
}

// The generator's low byte after `draws` draws from `low`. The low byte of
// each draw depends on the one before alone (a reseed keeps it), so the byte
// a walk starts with follows from the walk before it and its steps.
int low_byte_after(int low, int64_t draws);

// The generator's step.
inline constexpr uint32_t generator_multiplier = 0xFD43FD;
inline constexpr uint32_t generator_increment = 0xC39EC3;
inline constexpr uint32_t seed_mask = 0xFFFFFF;  // the seed is 24 bits
inline constexpr float seed_range = 16777216.0f;

// 24 random bits / 2^24 from the kernel's source or the seeded walk's.
float draw_from_elsewhere();

// Advances the generator and returns seed / 2^24, in [0, 1); under the
// kernel's source or in a seeded walk (random_source.h), 24 of their random
// bits / 2^24 instead.
inline float next_random() {
  // Unsigned 32-bit arithmetic wraps; only the low 24 bits of the product count.
  RandomState& state = the_random_state;
  state.seed = (state.seed * generator_multiplier + generator_increment) & seed_mask;
  // The generator runs on under the other sources; only the value drawn differs.
  if (seeded_walk_active() || random_source() == RandomSource::kernel) return draw_from_elsewhere();
  return static_cast<float>(state.seed) / seed_range;
}

}  // namespace clock_random
