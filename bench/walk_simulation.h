#pragma once
// One whole walk of the game on the headless backend at a pace, on virtual
// time: the real clock reading, reseed, generator and walk step, with the
// clock running from a chosen time of day.

#include <cstdint>
#include <vector>

namespace walk_sim {

struct WalkResult {
  double seconds = 0;  // from the first step to the last, on the virtual clock
  uint64_t steps = 0;
  bool ended_up = false;  // the walk ended at +200
};

// A walk on a fresh field at `pace` steps a second, the clock starting at
// `start` microseconds after midnight.
WalkResult simulate_walk(int pace, uint64_t start);

// The value below which `share` (0 to 1) of the sorted values lie, by the
// nearest rank.
double percentile(const std::vector<double>& sorted, double share);

}  // namespace walk_sim
