#pragma once
// One step of the moving line.

namespace game {

// Moves the line one pixel up or down by a fresh clock-seeded draw, paints the
// two pixels, counts the step in `position` and shows the trend on row 13.
// Returns whether the walk goes on (position not yet +200 or -200). Each step
// first waits for its time at the walk's pace (services/clock_random/pace.h).
bool walk_step();

}  // namespace game
