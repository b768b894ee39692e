#pragma once
// The clock reading and the random generator that the walk reseeds from it
// before every draw.

#include <cstdint>

namespace clock_random {

// The generator's 24-bit seed; 327680 when the program starts, and never reset
// between games.
struct RandomState {
  uint32_t seed = 327680;
};

RandomState& random_state();

// Puts the seed back to its start value (program start, tests).
void reset_random_state();

// Seconds since local midnight, to the clock's hundredths, rounded to single
// precision: 0 to 86399.9921875. While the walk is paced (pace.h) the clock
// is read through the PC's timer (timer_clock.h).
float seconds_since_midnight();

// Replaces bits 8 to 23 of the seed with a 16-bit word mixed from the upper
// half of the value's 64-bit pattern; bits 0 to 7 stay.
void reseed_random(double value);

// The generator's low byte after `draws` draws from `low`. The low byte of
// each draw depends on the one before alone (a reseed keeps it), so the byte
// a walk starts with follows from the walk before it and its steps.
int low_byte_after(int low, int64_t draws);

// Advances the generator and returns seed / 2^24, in [0, 1); under the
// kernel's source or in a seeded walk (random_source.h), 24 of their random
// bits / 2^24 instead.
float next_random();

}  // namespace clock_random
