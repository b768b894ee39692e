#pragma once
// What chance alone does: a player who only guesses wins each game with
// probability one half, so their wins over n games follow the binomial
// distribution (Boost.Math computes it).

#include <cstdint>

namespace record {

inline constexpr double guess_win_chance = 0.5;
// A result is unusual when guessing ends as far from half, above or below, in
// no more than this share of tries: outside the 95% band of the chart.
inline constexpr double unusual_chance = 0.05;

// The chance of at least `wins` wins in `games` games by guessing: the
// binomial distribution's upper tail, exact. 1 for no wins (or no games); 0
// when it is below the smallest double.
double chance_of_at_least(int64_t wins, int64_t games);

// How unusual `wins` of `games` is in the direction it went: at least that
// many wins when it is half or more, at most that many below half.
struct Tail {
  bool above = true;        // the upper tail ("at least"), or the lower ("at most")
  double chance = 1;        // its chance (0 when below the smallest double)
  double log10_chance = 0;  // its logarithm, which holds at any size
};
Tail tail_of(int64_t wins, int64_t games);

// The chance that guessing ends at least as far from half, above or below.
double chance_as_far_from_half(int64_t wins, int64_t games);

// The exact (Clopper-Pearson) 95% interval of the hit rate.
struct Interval {
  double low = 0;
  double high = 1;
};
Interval hit_rate_interval(int64_t wins, int64_t games);

// (wins - games / 2) in standard deviations of guessing; 0 for no games.
double z_score(int64_t wins, int64_t games);

// The logarithm of the chance that a standard normal variable is at least
// |z| from 0, which holds at any size.
double log10_chance_of_normal_as_far(double z);

// The wins that guessing keeps at least `kept` of all players inside after
// `games` games, from `low` to `high` (both inside), with no more than half
// the rest below and half above.
struct ChanceBand {
  int64_t low = 0;
  int64_t high = 0;
};
ChanceBand chance_band(int64_t games, double kept = 0.95);

}  // namespace record
