#pragma once
// What a guesser sees when they look at their games more than once: after
// every game (the chart's band, stopping when ahead), or the same games cut
// by chosen direction. Exact, by dynamic programming over the walk of wins.

#include <cstdint>
#include <vector>

namespace record {

// The top of the band that keeps all but `outside_each_side` of guessers at
// or below it (and as many at or above its foot), for every number of games
// from 0 to `games`: the same edges as chance_band.
std::vector<int64_t> band_tops(int64_t games, double outside_each_side);

// The chance that a guesser's path of wins leaves the chart's 95% band at
// some game within `games` games: on either side, and above it.
struct Leaving {
  double either = 0;
  double above = 0;
};
Leaving chance_of_leaving_band(int64_t games);

// The most games whose crossing chance is worked out (a second or so).
inline constexpr int64_t longest_path_worked_out = 100000;

// The chance that a guesser who checks after every game sees "at least this
// many wins in `share` of tries or fewer" at some game within `games`.
double chance_of_small_upper_tail(int64_t games, double share);

// The chance that guessing shows at least one small figure among the three
// looks at the same games (all of them, those chosen up and those chosen
// down): "wins at least (or at most) ... in `share` of tries or fewer", each
// figure in the direction its look went.
double chance_of_a_small_figure(int64_t up_games, int64_t down_games, double share);

}  // namespace record
