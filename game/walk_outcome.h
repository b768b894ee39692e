#pragma once
// Where a seeded walk ends, worked out before it is shown: the walk's own
// rule (a draw of one half or more moves the line up, any other down, until
// it is 200 steps above or below its start) on the seed's draws. The game
// shows the same walk step by step, and a server or a checker can work it
// out without a screen.

#include <cstdint>

#include "services/clock_random/seeded_draws.h"

namespace game {

struct WalkOutcome {
  int end = 0;        // 200 or -200; 0 when the walk had not ended within its bound
  int64_t steps = 0;  // the steps taken, the last one included
};

// A walk of 200 steps either way is over within this many steps but for a
// chance below 1 in 10^100.
inline constexpr int64_t longest_seeded_walk = 10'000'000;

WalkOutcome seeded_walk_outcome(const clock_random::WalkSeed& seed,
                                int64_t most_steps = longest_seeded_walk);

// The draw that moves the line up: the walk's test `roll >= 0.5` on draw / 2^24.
inline bool draw_moves_up(uint32_t draw) {
  return draw >= (1u << 23);
}

}  // namespace game
