// The chance figures against known values of the binomial distribution at
// one half, and the repeated looks against every path of a short walk.

#include "services/record/chance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "services/record/repeated_looks.h"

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

TEST(Chance, TailInTheDirectionOfTheResultAtAnySize) {
  struct Case {
    int64_t wins;
    int64_t games;
    bool above;
    double log10_chance;  // from exact sums of binomial coefficients
  };
  const Case cases[] = {
      {0, 1, false, -0.301030},
      {1, 1, true, -0.301030},
      {10, 20, true, -0.230550},
      {14, 20, true, -1.239132},
      {0, 20, false, -6.020600},
      {30, 100, false, -4.406153},
      {64, 64, true, -19.265920},
      {180, 200, true, -32.947718},
      {1030, 1030, true, -310.060896},
      {0, 1030, false, -310.060896},
      {6000, 10000, true, -89.060373},
      {4000, 10000, false, -89.060373},
      {1000000, 1000000, true, -301029.995664},
  };
  for (const Case& c : cases) {
    const record::Tail tail = record::tail_of(c.wins, c.games);
    EXPECT_EQ(tail.above, c.above) << c.wins << " of " << c.games;
    EXPECT_NEAR(tail.log10_chance, c.log10_chance, 1e-5 * std::max(1.0, -c.log10_chance))
        << c.wins << " of " << c.games;
  }
  // Either way from half is twice a tail, and exactly half is certain.
  EXPECT_NEAR(record::chance_as_far_from_half(14, 20), 2 * 60460.0 / 1048576.0, 1e-12);
  EXPECT_NEAR(record::chance_as_far_from_half(6, 20), 2 * 60460.0 / 1048576.0, 1e-12);
  EXPECT_EQ(record::chance_as_far_from_half(10, 20), 1.0);
  EXPECT_LT(record::chance_as_far_from_half(11, 20), 1.0);
}

TEST(Chance, ExactIntervalOfTheHitRate) {
  struct Case {
    int64_t wins;
    int64_t games;
    double low, high;  // Clopper-Pearson, by bisection on the exact tails
  };
  const Case cases[] = {
      {14, 20, 0.457211, 0.881068},  {0, 20, 0.0, 0.168433}, {20, 20, 0.831567, 1.0},
      {98, 200, 0.418823, 0.561478}, {1, 1, 0.025, 1.0},
  };
  for (const Case& c : cases) {
    const record::Interval interval = record::hit_rate_interval(c.wins, c.games);
    EXPECT_NEAR(interval.low, c.low, 1e-6) << c.wins << " of " << c.games;
    EXPECT_NEAR(interval.high, c.high, 1e-6) << c.wins << " of " << c.games;
  }
}

TEST(Chance, ZScoresAndTheNormalTail) {
  EXPECT_DOUBLE_EQ(record::z_score(14, 20), 8.0 / std::sqrt(20.0));
  EXPECT_DOUBLE_EQ(record::z_score(30, 100), -4.0);
  EXPECT_EQ(record::z_score(0, 0), 0.0);
  EXPECT_NEAR(record::log10_chance_of_normal_as_far(1.959964), std::log10(0.05), 1e-6);
  EXPECT_NEAR(record::log10_chance_of_normal_as_far(-1.959964), std::log10(0.05), 1e-6);
  // Far beyond what a double holds: 2 Q(50) = 2.1e-545.
  EXPECT_NEAR(record::log10_chance_of_normal_as_far(50), -544.67, 0.01);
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
  // The walk's band, counted up game by game, is the same band.
  const std::vector<int64_t> tops = record::band_tops(3000, 0.025);
  for (int64_t games = 0; games <= 3000; ++games)
    ASSERT_EQ(tops[static_cast<size_t>(games)], record::chance_band(games).high) << games;
}

// Every path of `games` games, its wins after each game in the bits of `path`.
template <typename Visit>
void every_path(int games, Visit visit) {
  for (uint32_t path = 0; path < (1u << games); ++path) {
    std::vector<int64_t> wins{0};
    for (int game = 0; game < games; ++game) wins.push_back(wins.back() + ((path >> game) & 1));
    visit(wins);
  }
}

TEST(RepeatedLooks, LeavingTheBandAgainstEveryPath) {
  constexpr int games = 18;
  const std::vector<int64_t> tops = record::band_tops(games, 0.025);
  // Whether the upper tail is 5% or less, for every wins and games.
  bool small[games + 1][games + 1];
  for (int64_t played = 0; played <= games; ++played)
    for (int64_t w = 0; w <= played; ++w)
      small[played][w] = record::chance_of_at_least(w, played) <= 0.05;
  double either = 0, above = 0, small_tail = 0;
  every_path(games, [&](const std::vector<int64_t>& wins) {
    bool out = false, up = false, seen = false;
    for (int64_t played = 1; played <= games; ++played) {
      const int64_t w = wins[static_cast<size_t>(played)], top = tops[static_cast<size_t>(played)];
      out = out || w > top || w < played - top;
      up = up || w > top;
      seen = seen || small[played][w];
    }
    either += out;
    above += up;
    small_tail += seen;
  });
  const double paths = 1 << games;
  const record::Leaving leaving = record::chance_of_leaving_band(games);
  EXPECT_NEAR(leaving.either, either / paths, 1e-12);
  EXPECT_NEAR(leaving.above, above / paths, 1e-12);
  EXPECT_NEAR(record::chance_of_small_upper_tail(games, 0.05), small_tail / paths, 1e-12);
}

TEST(RepeatedLooks, KnownCrossingChances) {
  // Above the band alone within 200 games: 14.3%.
  EXPECT_NEAR(record::chance_of_leaving_band(200).above, 0.1427, 5e-4);
  EXPECT_NEAR(record::chance_of_leaving_band(200).either, 0.2838, 5e-4);
  // Checking after every game and stopping when ahead: 20% within 100
  // games, 34% within 1,000.
  EXPECT_NEAR(record::chance_of_small_upper_tail(100, 0.05), 0.2021, 5e-4);
  EXPECT_NEAR(record::chance_of_small_upper_tail(1000, 0.05), 0.3389, 5e-4);
  EXPECT_EQ(record::chance_of_leaving_band(0).either, 0.0);
  // With every guesser inside the band at first (5 games: 1/32 above), none
  // leaves it.
  EXPECT_EQ(record::chance_of_leaving_band(5).either, 0.0);
}

TEST(RepeatedLooks, ThreeLooksAgainstEveryOutcome) {
  for (const auto& [up, down] :
       {std::pair{6, 7}, std::pair{9, 3}, std::pair{12, 0}, std::pair{0, 0}}) {
    double unusual = 0;
    const int games = up + down;
    for (uint32_t outcome = 0; outcome < (1u << games); ++outcome) {
      const int up_wins = std::popcount(outcome & ((1u << up) - 1));
      const int down_wins = std::popcount(outcome >> up);
      const auto is_small = [](int64_t wins, int64_t played) {
        return played > 0 && record::tail_of(wins, played).chance <= 0.05;
      };
      unusual += is_small(up_wins, up) || is_small(down_wins, down) ||
                 is_small(up_wins + down_wins, games);
    }
    EXPECT_NEAR(record::chance_of_a_small_figure(up, down, 0.05), unusual / (1 << games), 1e-12)
        << up << " up, " << down << " down";
  }
  // The figure the summary prints for 100 games each way.
  EXPECT_NEAR(record::chance_of_a_small_figure(100, 100, 0.05), 0.1874, 5e-4);
}

}  // namespace
