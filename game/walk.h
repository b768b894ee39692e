#pragma once
// The moving line: one step of it, and the whole walk.

#include <cstdint>

namespace game {

// Moves the line one pixel up or down by a fresh clock-seeded draw, paints the
// two pixels, counts the step in `position` and shows the trend on row 13.
// Returns whether the walk goes on (position not yet +200 or -200). Each step
// first waits for its time at the walk's pace (services/clock_random/pace.h).
bool walk_step();

// The whole walk, step after step until it ends, or until `most_steps` have
// run (a replay's bound); returns the steps it took.
int64_t walk(int64_t most_steps = INT64_MAX);

}  // namespace game
