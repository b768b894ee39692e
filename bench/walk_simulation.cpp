/*
 * Plays one walk to its end on a fresh headless backend, timed by that backend's clock, and picks
 * nearest-rank percentiles from sorted durations.
 */
#include "bench/walk_simulation.h"

#include <algorithm>
#include <cmath>

#include "game/game_texts.h"
#include "game/game_variables.h"
#include "game/walk.h"
#include "services/clock_random/pace.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace walk_sim {

WalkResult simulate_walk(int pace, uint64_t start) {
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  backend.run_clock_from(start);
  clock_random::set_pace(pace);
  game::reset_variables();
  screen::set_screen_mode(12);
  screen::clear_screen();
  draw::run_draw_commands(game::texts::field_drawing);
  // Read after the field is drawn, so setup stays out of the duration.
  const uint64_t first = backend.steady_nanoseconds();
  WalkResult result;
  do {
    // Counted before the call, so the last step, which returns false, is included.
    ++result.steps;
  } while (game::walk_step());
  result.seconds = static_cast<double>(backend.steady_nanoseconds() - first) / 1e9;
  result.ended_up = game::variables().position > 0.0f;
  return result;
}

double percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const double rank = std::ceil(share * static_cast<double>(sorted.size()));
  // Ranks start at 1: share 0.9 of 10 values gives rank 9, index 8; share 0 is raised to rank 1.
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace walk_sim
