// The server's own cost floor: a whole walk worked out from a seed of the
// kernel's random bytes (the seed's ChaCha20 draws and the walk's rule, to
// +/-200), as the server works out each game before it commits it.

#include <benchmark/benchmark.h>

#include "game/walk_outcome.h"
#include "platform/kernel_random.h"

namespace {

void SeededWalkOutcome(benchmark::State& state) {
  clock_random::WalkSeed seed;
  int64_t steps = 0;
  for (auto _ : state) {
    platform::read_kernel_random(seed.bytes.data(), seed.bytes.size());
    const game::WalkOutcome outcome = game::seeded_walk_outcome(seed);
    benchmark::DoNotOptimize(outcome);
    steps += outcome.steps;
  }
  state.counters["steps_a_walk"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SeededWalkOutcome)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
