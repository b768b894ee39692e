#include "services/record/repeated_looks.h"

#include <algorithm>
#include <cmath>

#include "services/record/binomial.h"
#include "services/record/chance.h"

namespace record {
namespace {

// Guessers' paths that have not yet left a band, as the chance of each number
// of wins so far; zero outside [from, to].
class PathMass {
 public:
  explicit PathMass(int64_t games) : mass_(static_cast<size_t>(games) + 2, 0.0) { mass_[0] = 1; }

  // One more game: each path wins or loses it with one half.
  void play() {
    for (int64_t w = to_ + 1; w > from_; --w) at(w) = 0.5 * (at(w) + at(w - 1));
    at(from_) *= 0.5;
    ++to_;
  }

  // Takes out the paths now above `top` (or below `foot`); returns their chance.
  double leave_above(int64_t top) {
    double left = 0;
    for (; to_ > top && to_ >= from_; --to_) left += std::exchange(at(to_), 0.0);
    return left;
  }
  double leave_below(int64_t foot) {
    double left = 0;
    for (; from_ < foot && from_ <= to_; ++from_) left += std::exchange(at(from_), 0.0);
    return left;
  }

 private:
  double& at(int64_t wins) { return mass_[static_cast<size_t>(wins)]; }
  std::vector<double> mass_;
  int64_t from_ = 0, to_ = 0;
};

// Paths this many standard deviations below half hold less than the smallest
// double: the one-sided counts let them go unseen.
constexpr double negligible_depth = 20.0;

int64_t negligible_foot(int64_t games) {
  return games / 2 - static_cast<int64_t>(negligible_depth * std::sqrt(static_cast<double>(games)));
}

// The binomial's chances over [from, to] (clamped to 0..games).
std::vector<double> chances_of_wins(int64_t games, int64_t from, int64_t to) {
  const boost::math::binomial guessing(static_cast<double>(games), guess_win_chance);
  std::vector<double> chances;
  for (int64_t w = from; w <= to; ++w)
    chances.push_back(boost::math::pdf(guessing, static_cast<double>(w)));
  return chances;
}

}  // namespace

std::vector<int64_t> band_tops(int64_t games, double outside_each_side) {
  // A tail only grows with more games, so each top is the one before or
  // above it.
  std::vector<int64_t> tops{0};
  int64_t top = 0;
  for (int64_t played = 1; played <= games; ++played) {
    while (chance_of_at_least(top + 1, played) > outside_each_side) ++top;
    tops.push_back(top);
  }
  return tops;
}

Leaving chance_of_leaving_band(int64_t games) {
  const std::vector<int64_t> tops = band_tops(games, (1.0 - 0.95) / 2.0);
  PathMass inside(games), not_above(games);
  Leaving leaving;
  for (int64_t played = 1; played <= games; ++played) {
    const int64_t top = tops[static_cast<size_t>(played)];
    inside.play();
    leaving.either += inside.leave_above(top) + inside.leave_below(played - top);
    not_above.play();
    leaving.above += not_above.leave_above(top);
    not_above.leave_below(negligible_foot(played));
  }
  return leaving;
}

double chance_of_small_upper_tail(int64_t games, double share) {
  const std::vector<int64_t> tops = band_tops(games, share);
  PathMass not_yet(games);
  double seen = 0;
  for (int64_t played = 1; played <= games; ++played) {
    not_yet.play();
    seen += not_yet.leave_above(tops[static_cast<size_t>(played)]);
    not_yet.leave_below(negligible_foot(played));
  }
  return seen;
}

double chance_of_a_small_figure(int64_t up_games, int64_t down_games, double share) {
  // Guessing's up and down wins are independent; a look's figure is small
  // outside the band that keeps all but `share` on each side. The chance
  // that all three are not is summed over the up and down wins inside their
  // bands.
  const double kept = 1 - 2 * share;
  const ChanceBand up = chance_band(up_games, kept), down = chance_band(down_games, kept),
                   all = chance_band(up_games + down_games, kept);
  const std::vector<double> up_chances = chances_of_wins(up_games, up.low, up.high);
  const std::vector<double> down_chances = chances_of_wins(down_games, down.low, down.high);
  double all_usual = 0;
  for (int64_t u = up.low; u <= up.high; ++u) {
    const int64_t from = std::max(down.low, all.low - u), to = std::min(down.high, all.high - u);
    double down_usual = 0;
    for (int64_t d = from; d <= to; ++d)
      down_usual += down_chances[static_cast<size_t>(d - down.low)];
    all_usual += up_chances[static_cast<size_t>(u - up.low)] * down_usual;
  }
  return std::max(0.0, 1.0 - all_usual);
}

}  // namespace record
