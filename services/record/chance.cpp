#include "services/record/chance.h"

#include <boost/math/distributions/binomial.hpp>

namespace record {

double chance_of_at_least(int64_t wins, int64_t games) {
  if (wins <= 0) return 1.0;
  if (wins > games) return 0.0;
  const boost::math::binomial guessing(static_cast<double>(games), guess_win_chance);
  return boost::math::cdf(boost::math::complement(guessing, static_cast<double>(wins - 1)));
}

ChanceBand chance_band(int64_t games, double kept) {
  if (games <= 0) return {};
  const boost::math::binomial guessing(static_cast<double>(games), guess_win_chance);
  const double outside_each_side = (1.0 - kept) / 2.0;
  // The fewest wins with no more than that share of guessers above them
  // (Boost rounds an upper quantile up); at one half the band is symmetric.
  const auto high = static_cast<int64_t>(
      boost::math::quantile(boost::math::complement(guessing, outside_each_side)));
  return {games - high, high};
}

}  // namespace record
