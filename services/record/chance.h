#pragma once
// What chance alone does: a player who only guesses wins each game with
// probability one half, so their wins over n games follow the binomial
// distribution (Boost.Math computes it).

#include <cstdint>

namespace record {

inline constexpr double guess_win_chance = 0.5;

// The chance of at least `wins` wins in `games` games by guessing: the
// binomial distribution's upper tail, exact. 1 for no wins (or no games).
double chance_of_at_least(int64_t wins, int64_t games);

// The wins that guessing keeps at least `kept` of all players inside after
// `games` games, from `low` to `high` (both inside), with no more than half
// the rest below and half above.
struct ChanceBand {
  int64_t low = 0;
  int64_t high = 0;
};
ChanceBand chance_band(int64_t games, double kept = 0.95);

}  // namespace record
