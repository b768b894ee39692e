/*
 * Plays a seed's walk on an integer position, with no screen or clock.
 */
#include "game/walk_outcome.h"

namespace game {

WalkOutcome seeded_walk_outcome(const clock_random::WalkSeed& seed, int64_t most_steps) {
  clock_random::SeededDraws draws = clock_random::start_draws(seed);
  int position = 0;
  for (int64_t step = 1; step <= most_steps; ++step) {
    position += draw_moves_up(clock_random::next_seeded_bits(draws)) ? 1 : -1;
    // Each step moves by one, so equality cannot miss an end.
    if (position == 200 || position == -200) return {position, step};
  }
  return {0, most_steps};
}

}  // namespace game
