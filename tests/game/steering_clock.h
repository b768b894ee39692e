#pragma once
// A controlled clock for the walk: each reading is chosen so that the draw
// after it goes the way the test asks, using the real reseed and generator.

#include <functional>

#include "platform/headless/headless.h"

namespace game_test {

enum class Direction { up, down };

// Called for every clock reading with the number of readings before it.
using DirectionPlan = std::function<Direction(int step)>;

// Installs the clock on the backend. Readings start at 12:00:00.00 and only
// move forward.
void steer_walk(platform::headless::HeadlessBackend& backend, DirectionPlan plan);

// Plans: always one way; or a fixed pattern repeated.
DirectionPlan always(Direction direction);
DirectionPlan pattern(std::vector<Direction> steps);

}  // namespace game_test
