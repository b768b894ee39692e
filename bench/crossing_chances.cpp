// The chances that repeated looks give a guesser, as the README quotes them:
// for each number of games, how often a guesser's path leaves the chart's
// 95% band (either side, and above it), how often one who checks after every
// game sees "wins at least ... in 5.0% of tries" or less, and how often the
// evidence reaches 20; then three looks at split games. Exact, by the record
// summary's own dynamic programming.

#include <cstdint>
#include <cstdio>

#include "services/record/evidence.h"
#include "services/record/repeated_looks.h"

int main() {
  std::printf("%-8s %-10s %-10s %-20s %s\n", "games", "either", "above", "5% or less above",
              "evidence reaches 20");
  for (const int64_t games : {20, 100, 200, 1000, 3000, 10000, 100000}) {
    const record::Leaving leaving = record::chance_of_leaving_band(games);
    const double evidence = games <= 10000 ? record::chance_evidence_ever_unusual(games) : -1;
    std::printf("%-8lld %-10.4f %-10.4f %-20.4f %.4f\n", static_cast<long long>(games),
                leaving.either, leaving.above, record::chance_of_small_upper_tail(games, 0.05),
                evidence);
  }
  for (const auto& [up, down] : {std::pair<int64_t, int64_t>{100, 100}, {94, 106}, {500, 500}})
    std::printf("three looks at %lld up and %lld down, a figure of 5%% or less: %.4f\n",
                static_cast<long long>(up), static_cast<long long>(down),
                record::chance_of_a_small_figure(up, down, 0.05));
}
