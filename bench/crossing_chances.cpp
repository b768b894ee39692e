// The chances that repeated looks give a guesser, as the README quotes them:
// for each number of games, how often a guesser's path leaves the chart's
// 95% band (either side, and above it), and how often one who checks after
// every game sees "5% or fewer" above; then three looks at split games.
// Exact, by the record summary's own dynamic programming.

#include <cstdint>
#include <cstdio>

#include "services/record/repeated_looks.h"

int main() {
  std::printf("%-8s %-10s %-10s %s\n", "games", "either", "above", "5% or fewer above");
  for (const int64_t games : {20, 100, 200, 1000, 3000, 10000, 100000}) {
    const record::Leaving leaving = record::chance_of_leaving_band(games);
    std::printf("%-8lld %-10.4f %-10.4f %.4f\n", static_cast<long long>(games), leaving.either,
                leaving.above, record::chance_of_small_upper_tail(games, 0.05));
  }
  for (const auto& [up, down] : {std::pair<int64_t, int64_t>{100, 100}, {94, 106}, {500, 500}})
    std::printf("three looks at %lld up and %lld down: %.4f\n", static_cast<long long>(up),
                static_cast<long long>(down), record::chance_of_an_unusual_look(up, down));
}
