#pragma once
// The evidence against guessing, on which a result's verdict rests: valid
// however often it is looked at and whenever play stops.
//
// It is the mixture likelihood ratio of the games' wins against a hit rate
// of one half, with every hit rate from 0 to 1 weighed alike (a uniform,
// Beta(1, 1), prior): with `w` wins in `n` games, 2^n / ((n + 1) C(n, w)).
// If a hit rate other than half were at work, every count of wins from 0 to
// n would be as likely as any other, 1 in n + 1; guessing gives exactly `w`
// in C(n, w) / 2^n of tries. The evidence is how many times likelier the
// first makes the count seen. For a guesser it is a martingale from 1, so by
// Ville's inequality it ever reaches `unusual_evidence` in at most 1 in
// `unusual_evidence` tries, however many games they play and whenever they
// look or stop.

#include <cstdint>
#include <string>

namespace record {

// A result is unusual once its evidence reaches this.
inline constexpr double unusual_evidence = 20;

// The evidence's natural logarithm (it holds at any size); 0 for no games.
double log_evidence(int64_t wins, int64_t games);

bool evidence_is_unusual(int64_t wins, int64_t games);

// The wins at or below `low` and at or above `high` that make `games` games
// unusual; low is -1 and high games + 1 where no count does.
struct UnusualWins {
  int64_t low = -1;
  int64_t high = 1;
};
UnusualWins unusual_wins(int64_t games);

// The evidence in words: "0.91", "3.2", "49,932", "1.3 x 10^15": two
// significant digits or more, and never rounded across the threshold.
std::string evidence_text(double log_evidence);

// The chance that a guesser's evidence reaches unusual_evidence at some game
// within `games` games: exact, by dynamic programming over the wins.
double chance_evidence_ever_unusual(int64_t games);

}  // namespace record
