#include "services/record/evidence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

#include "services/record/chance_words.h"

namespace record {
namespace {

const double log_unusual = std::log(unusual_evidence);

std::string fixed(double number, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, number);
  return text;
}

}  // namespace

double log_evidence(int64_t wins, int64_t games) {
  if (games <= 0) return 0;
  const auto n = static_cast<double>(games), w = static_cast<double>(wins);
  // ln 2^n - ln(n + 1) - ln C(n, w)
  return n * std::numbers::ln2 - std::log(n + 1) - std::lgamma(n + 1) + std::lgamma(w + 1) +
         std::lgamma(n - w + 1);
}

bool evidence_is_unusual(int64_t wins, int64_t games) {
  return log_evidence(wins, games) >= log_unusual;
}

UnusualWins unusual_wins(int64_t games) {
  UnusualWins wins{-1, games + 1};
  if (games <= 0 || !evidence_is_unusual(games, games)) return wins;
  // The evidence grows with the distance from half: the fewest wins above
  // half that reach it, by halving.
  int64_t low = (games + 1) / 2, high = games;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (evidence_is_unusual(middle, games)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {games - high, high};
}

std::string evidence_text(double log_value) {
  if (std::isinf(log_value)) return log_value > 0 ? "beyond any number" : "0";
  const double log10_value = log_value / std::numbers::ln10;
  if (log10_value >= 6) {
    double exponent = std::floor(log10_value);
    double mantissa = std::round(std::pow(10.0, log10_value - exponent) * 10) / 10;
    if (mantissa >= 10) {
      mantissa = 1;
      ++exponent;
    }
    return fixed(mantissa, 1) + " x 10^" + fixed(exponent, 0);
  }
  const double value = std::exp(log_value);
  if (value >= 99.95) return grouped(std::llround(value));
  if (value >= 1) {
    // The verdict's side of the threshold, whatever the rounding.
    const bool unusual = log_value >= log_unusual;
    if (!unusual && value >= unusual_evidence - 0.05) return fixed(unusual_evidence - 0.1, 1);
    if (unusual && value < unusual_evidence) return fixed(unusual_evidence, 1);
    return fixed(value, 1);
  }
  if (value < 1e-6) return "below 0.000001";
  // Two significant digits below 1.
  return fixed(value, 1 - static_cast<int>(std::floor(std::log10(value))));
}

double chance_evidence_ever_unusual(int64_t games) {
  // The chance of each count of wins among the paths that have not yet
  // reached the evidence; a path that reaches it stops there.
  std::vector<double> mass{1.0};
  double reached = 0;
  for (int64_t played = 1; played <= games; ++played) {
    std::vector<double> next(static_cast<size_t>(played) + 1, 0.0);
    for (size_t w = 0; w < mass.size(); ++w) {
      next[w] += mass[w] / 2;
      next[w + 1] += mass[w] / 2;
    }
    const UnusualWins unusual = unusual_wins(played);
    for (int64_t w = 0; w <= played; ++w) {
      if (w > unusual.low && w < unusual.high) continue;
      reached += std::exchange(next[static_cast<size_t>(w)], 0.0);
    }
    mass = std::move(next);
  }
  return reached;
}

}  // namespace record
