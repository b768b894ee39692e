#include "services/record/chance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/record/binomial.h"

namespace record {
namespace {

// Below this a double has lost digits (or the chance is 0): the tail is
// summed in logarithms instead.
constexpr double smallest_exact = 1e-290;

// The upper tail's logarithm from the sum of the binomial terms from `wins`
// on, each from the one before: used only far above half, where they fall
// off quickly.
double log10_upper_tail_by_terms(int64_t wins, int64_t games) {
  const auto n = static_cast<double>(games);
  const auto w = static_cast<double>(wins);
  const double log_first =
      std::lgamma(n + 1) - std::lgamma(w + 1) - std::lgamma(n - w + 1) - n * std::numbers::ln2;
  double sum = 1, term = 1;
  for (int64_t j = wins; j < games && term > sum * 1e-17; ++j) {
    term *= static_cast<double>(games - j) / static_cast<double>(j + 1);
    sum += term;
  }
  return (log_first + std::log(sum)) / std::numbers::ln10;
}

enum class Rising : bool { no, yes };

// The win rate in [0, 1] at which `chance_at(rate)`, rising or falling with
// the rate, reaches `target`: halved until the doubles between run out.
template <class ChanceAt>
double rate_where(double target, Rising rising, ChanceAt chance_at) {
  double low = 0.0, high = 1.0;
  for (;;) {
    const double middle = (low + high) / 2.0;
    if (middle <= low || middle >= high) return middle;
    if ((chance_at(middle) < target) == (rising == Rising::yes)) {
      low = middle;
    } else {
      high = middle;
    }
  }
}

}  // namespace

double chance_of_at_least(int64_t wins, int64_t games) {
  if (wins <= 0) return 1.0;
  if (wins > games) return 0.0;
  const boost::math::binomial guessing(static_cast<double>(games), guess_win_chance);
  return boost::math::cdf(boost::math::complement(guessing, static_cast<double>(wins - 1)));
}

Tail tail_of(int64_t wins, int64_t games) {
  Tail tail;
  tail.above = 2 * wins >= games;
  // At one half the lower tail is the upper one of the losses.
  const int64_t counted = tail.above ? wins : games - wins;
  tail.chance = chance_of_at_least(counted, games);
  tail.log10_chance = tail.chance >= smallest_exact ? std::log10(tail.chance)
                                                    : log10_upper_tail_by_terms(counted, games);
  return tail;
}

double chance_as_far_from_half(int64_t wins, int64_t games) {
  if (2 * wins == games) return 1.0;
  // The distribution is symmetric about half: the other side holds as much.
  return std::min(1.0, 2.0 * tail_of(wins, games).chance);
}

Interval hit_rate_interval(int64_t wins, int64_t games) {
  if (games <= 0) return {};
  const auto n = static_cast<double>(games), k = static_cast<double>(wins);
  const double each_side = (1.0 - 0.95) / 2.0;
  // The exact (Clopper-Pearson) bounds: the win rates at which as many wins or
  // more, and as few or fewer, come in just 2.5% of tries each.
  const double low = wins <= 0 ? 0.0 : rate_where(each_side, Rising::yes, [&](double rate) {
    return boost::math::cdf(boost::math::complement(boost::math::binomial(n, rate), k - 1));
  });
  const double high = wins >= games ? 1.0 : rate_where(each_side, Rising::no, [&](double rate) {
    return boost::math::cdf(boost::math::binomial(n, rate), k);
  });
  return {low, high};
}

double z_score(int64_t wins, int64_t games) {
  if (games <= 0) return 0.0;
  return static_cast<double>(2 * wins - games) / std::sqrt(static_cast<double>(games));
}

double log10_chance_of_normal_as_far(double z) {
  const double x = std::abs(z) / std::numbers::sqrt2;
  const double chance = std::erfc(x);
  if (chance >= smallest_exact) return std::log10(chance);
  // Far out erfc(x) is exp(-x^2) / (x sqrt(pi)) to within 1 / (2 x^2).
  return (-x * x - std::log(x * std::sqrt(std::numbers::pi))) / std::numbers::ln10;
}

ChanceBand chance_band(int64_t games, double kept) {
  if (games <= 0) return {};
  const boost::math::binomial guessing(static_cast<double>(games), guess_win_chance);
  const double outside_each_side = (1.0 - kept) / 2.0;
  // The fewest wins with no more than that share of guessers above them,
  // found by halving (no guesser has more than all the games); at one half
  // the band is symmetric.
  int64_t low = games / 2, high = games;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    const double above =
        boost::math::cdf(boost::math::complement(guessing, static_cast<double>(middle)));
    if (above <= outside_each_side) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {games - high, high};
}

}  // namespace record
