/*
 * Serves 24-bit draws from two stocks kept in one record: a buffer of the machine's random bytes,
 * refilled once used up, and the stream of a seeded walk. Neither draw function looks at
 * the_draw_source; the caller tests it and picks one, so seeded_walk_bits needs begin_seeded_walk
 * first.
 */
#include "services/clock_random/random_source.h"

#include <array>
#include <cstdio>

#include "platform/platform.h"

namespace clock_random {
namespace {

constexpr size_t bytes_a_draw = 3;
// 1,365 draws a refill: the system call's cost spread thin over the steps.
constexpr size_t buffer_size = 4095;
constexpr int exit_code_no_source = 1;

struct MachineRandom {
  std::array<uint8_t, buffer_size> bytes{};
  size_t next = buffer_size;  // the first byte not yet used
  SeededDraws seeded_draws;
};

MachineRandom machine;

}  // namespace

DrawSource the_draw_source;

void set_random_source(RandomSource source) {
  the_draw_source.source = source;
}

uint32_t machine_random_bits() {
  // Equality is enough: 4,095 is 3 x 1,365, so `next` lands exactly on the end. With a size that 3
  // does not divide, it would step past.
  if (machine.next == buffer_size) {
    if (!platform::random_bytes(machine.bytes.data(), buffer_size)) {
      std::fputs("mind-nudge: the machine's random source gives no bytes\n", stderr);
      platform::exit_program(exit_code_no_source);
    }
    machine.next = 0;
  }
  const uint8_t* draw = machine.bytes.data() + machine.next;
  machine.next += bytes_a_draw;
  return uint32_t{draw[0]} << 16 | uint32_t{draw[1]} << 8 | draw[2];
}

void discard_random_bytes() {
  machine.next = buffer_size;
  the_draw_source.seeded = false;
}

void begin_seeded_walk(const WalkSeed& seed) {
  machine.seeded_draws = start_draws(seed);
  the_draw_source.seeded = true;
}

void end_seeded_walk() {
  the_draw_source.seeded = false;
}

uint32_t seeded_walk_bits() {
  return next_seeded_bits(machine.seeded_draws);
}

}  // namespace clock_random
