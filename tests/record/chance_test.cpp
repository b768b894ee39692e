// The chance figures against known values of the binomial distribution at
// one half.

#include "services/record/chance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Chance, UpperTailOfGuessing) {
  struct Case {
    int64_t wins;
    int64_t games;
    double chance;
  };
  const Case cases[] = {
      {0, 0, 1.0},                     // no games
      {0, 20, 1.0},                    // all losses
      {20, 20, 1.0 / 1048576.0},       // all wins: 2^-20
      {14, 20, 60460.0 / 1048576.0},   // 0.0577
      {10, 20, 616666.0 / 1048576.0},  // half or better
      {1, 1, 0.5},
      {3, 3, 0.125},
      {60, 100, 0.028443966820490395},      // sum of C(100, k) / 2^100 for k >= 60
      {1000, 1000, std::pow(0.5, 1000.0)},  // far below double's normal range
  };
  for (const Case& c : cases) {
    const double chance = record::chance_of_at_least(c.wins, c.games);
    EXPECT_NEAR(chance / c.chance, 1.0, 1e-9) << c.wins << " of " << c.games;
  }
  EXPECT_NEAR(record::chance_of_at_least(14, 20), 0.0577, 5e-5);
}

TEST(Chance, BandKeepsNinetyFivePercent) {
  EXPECT_EQ(record::chance_band(0).low, 0);
  EXPECT_EQ(record::chance_band(0).high, 0);
  // Bin(20, 1/2): P(X <= 5) = 0.0207, P(X <= 6) = 0.0577.
  const record::ChanceBand twenty = record::chance_band(20);
  EXPECT_EQ(twenty.low, 6);
  EXPECT_EQ(twenty.high, 14);
  for (int64_t games : {1, 2, 7, 50, 333, 10000}) {
    const record::ChanceBand band = record::chance_band(games);
    EXPECT_LE(band.low, games / 2);
    EXPECT_GE(band.high, (games + 1) / 2);
    EXPECT_EQ(band.low, games - band.high) << games;  // symmetric
    // At most 2.5% of guessers end above the band, and it is no wider.
    EXPECT_LE(record::chance_of_at_least(band.high + 1, games), 0.025) << games;
    EXPECT_GT(record::chance_of_at_least(band.high, games), 0.025) << games;
  }
}

}  // namespace
