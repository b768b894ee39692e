#pragma once
// The walk's pace: how many steps it runs a second.

namespace clock_random {

// Steps a second when the command line sets none.
inline constexpr int default_pace = 10'000;

// Steps of the walk per second; 0 runs the walk unpaced on the fine clock.
void set_pace(int steps_per_second);
int pace();

}  // namespace clock_random
