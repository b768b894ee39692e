#pragma once
// Where the walk's draws come from: the clock-seeded generator (the default),
// the kernel's random bytes, 24 bits a draw, or, for one walk, a seed's
// stream fixed before the walk began (seeded_draws.h). The walk's clock
// readings and reseeds go on as before in every case; only the value each
// draw returns changes.

#include <cstdint>

#include "services/clock_random/seeded_draws.h"

namespace clock_random {

// Where a walk's draws come from: the generator or the kernel's bytes, which
// the command line chooses, or a seed fixed before the walk (a declared
// game's, begin_seeded_walk), which it never does.
enum class RandomSource : uint8_t { generator, kernel, seeded };

// Where draws come from now: the source the command line chose, and whether
// a seeded walk's stream comes first. random_source.cpp keeps it; the
// functions below read it inline, since every step's draw does.
struct DrawSource {
  RandomSource source = RandomSource::generator;
  bool seeded = false;
};
extern DrawSource the_draw_source;

// Set once by the command line (the generator or the kernel); the program's
// resets keep it.
void set_random_source(RandomSource source);
inline RandomSource random_source() {
  return the_draw_source.source;
}

// The next 24 random bits of the machine's own source (platform::random_bytes),
// taken from a buffer that is refilled a few thousand draws at a time. When
// the machine gives none, the program ends with exit code 1 and says why on
// standard error.
uint32_t machine_random_bits();

// Forgets the buffered bytes and any seeded walk (program start, tests).
void discard_random_bytes();

// From now on each draw is the next of `seed`'s stream, whatever the source,
// until end_seeded_walk: a walk whose end was fixed before its first step.
void begin_seeded_walk(const WalkSeed& seed);
void end_seeded_walk();
inline bool seeded_walk_active() {
  return the_draw_source.seeded;
}
// The next draw of the seeded walk (begin_seeded_walk), 24 bits.
uint32_t seeded_walk_bits();

}  // namespace clock_random
