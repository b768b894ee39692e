// The evidence against guessing, checked exactly: against whole-number
// arithmetic for small records, as a martingale, and its bound (a guesser
// reaches 20 in at most 1 in 20 tries, looking after every game) by every
// path of a short walk and by dynamic programming over the wins.

#include "services/record/evidence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Whole = unsigned __int128;

Whole binomial(int n, int k) {
  Whole value = 1;
  for (int i = 1; i <= k; ++i) value = value * static_cast<Whole>(n - k + i) / i;
  return value;
}

// 2^n / ((n + 1) C(n, w)) >= 20, in whole numbers.
bool exactly_unusual(int w, int n) {
  return (Whole{1} << n) >= Whole{20} * static_cast<Whole>(n + 1) * binomial(n, w);
}

TEST(Evidence, MatchesWholeNumberArithmeticUpTo60Games) {
  for (int n = 0; n <= 60; ++n)
    for (int w = 0; w <= n; ++w) {
      ASSERT_EQ(record::evidence_is_unusual(w, n), exactly_unusual(w, n)) << w << " of " << n;
      const long double exact = std::ldexp(1.0L, n) / (static_cast<long double>(n + 1) *
                                                       static_cast<long double>(binomial(n, w)));
      ASSERT_NEAR(record::log_evidence(w, n), std::log(exact), 1e-11) << w << " of " << n;
    }
  for (int n = 0; n <= 60; ++n) {
    const record::UnusualWins unusual = record::unusual_wins(n);
    for (int w = 0; w <= n; ++w)
      EXPECT_EQ(w <= unusual.low || w >= unusual.high, exactly_unusual(w, n)) << w << " of " << n;
  }
}

// A guesser's next game halves the evidence's two ways: its mean stays.
TEST(Evidence, IsAMartingaleForAGuesser) {
  for (int64_t n = 0; n < 400; n += 7)
    for (int64_t w = 0; w <= n; ++w) {
      const double now = std::exp(record::log_evidence(w, n));
      const double next = (std::exp(record::log_evidence(w + 1, n + 1)) +
                           std::exp(record::log_evidence(w, n + 1))) /
                          2;
      ASSERT_NEAR(next / now, 1.0, 1e-10) << w << " of " << n;
    }
}

// Every path of 18 games, stopped where it first reaches 20, against the
// dynamic programme; and the bound at every length to 1,000 games.
TEST(Evidence, AGuesserLookingAfterEveryGameReachesItInAtMostOneTryIn20) {
  constexpr int games = 18;
  int64_t reaching = 0;
  for (uint32_t path = 0; path < (1u << games); ++path) {
    int wins = 0;
    for (int n = 1; n <= games; ++n) {
      wins += (path >> (n - 1)) & 1;
      if (exactly_unusual(wins, n)) {
        ++reaching;
        break;
      }
    }
  }
  EXPECT_DOUBLE_EQ(record::chance_evidence_ever_unusual(games),
                   static_cast<double>(reaching) / (1u << games));
  double last = 0;
  for (const int64_t n : {1, 5, 10, 20, 50, 100, 200, 500, 1000}) {
    const double chance = record::chance_evidence_ever_unusual(n);
    EXPECT_LE(chance, 1 / record::unusual_evidence) << n;
    EXPECT_GE(chance, last) << n;
    last = chance;
  }
  EXPECT_GT(last, 0.01);  // the bound is not empty: 1,000 games come near it
}

TEST(Evidence, VerdictsOfSmallAndLargeRecords) {
  struct Case {
    int64_t wins, games;
    bool unusual;
  };
  const Case cases[] = {
      {15, 20, false},
      {16, 20, false},
      {17, 20, true},
      {20, 20, true},
      {3, 20, true},
      {10, 10, true},
      {9, 10, false},
      {60, 100, false},
      {66, 100, true},
      {34, 100, true},
      {0, 0, false},
      {1, 1, false},
      {501'000, 1'000'000, false},
      {503'000, 1'000'000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(record::evidence_is_unusual(c.wins, c.games), c.unusual)
        << c.wins << " of " << c.games;
}

TEST(Evidence, InWordsNeverRoundedAcrossTheThreshold) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.9071, "0.91"},  {3.2199, "3.2"},          {19.99, "19.9"},      {20.0, "20.0"},
      {20.04, "20.0"},   {99.99, "100"},           {49'932.2, "49,932"}, {1.26e15, "1.3 x 10^15"},
      {0.0312, "0.031"}, {1e-9, "below 0.000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::evidence_text(std::log(c.value)), c.text);
  EXPECT_EQ(record::evidence_text(record::log_evidence(20, 20)), "49,932");
  EXPECT_EQ(record::evidence_text(record::log_evidence(15, 20)), "3.2");
}

}  // namespace
