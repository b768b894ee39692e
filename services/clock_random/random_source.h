#pragma once
// Where the walk's draws come from: the clock-seeded generator (the default),
// or the kernel's random bytes, 24 bits a draw. The walk's clock readings and
// reseeds go on as before either way; only the value each draw returns
// changes.

#include <cstdint>

namespace clock_random {

enum class RandomSource : uint8_t { generator, kernel };

// Set once by the command line; the program's resets keep it.
void set_random_source(RandomSource source);
RandomSource random_source();

// The next 24 random bits of the machine's own source (platform::random_bytes),
// taken from a buffer that is refilled a few thousand draws at a time. When
// the machine gives none, the program ends with exit code 1 and says why on
// standard error.
uint32_t machine_random_bits();

// Forgets the buffered bytes (program start, tests).
void discard_random_bytes();

}  // namespace clock_random
