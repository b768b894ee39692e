#include "services/record/chance_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace record {
namespace {

// Below this share a chance is told as "about once in N tries".
constexpr double smallest_percentage = 0.001;
// From this N on, N is told as a power of ten.
constexpr double largest_grouped = 1e6;

std::string fixed(double number, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, number);
  return text;
}

}  // namespace

std::string percentage(double share, int least_decimals) {
  if (!(share > 0)) return "0%";
  if (share >= 1) return "100%";
  const double percent = share * 100;
  if (percent >= 10) {
    // More decimals until the figure no longer reads as a certainty: rounded,
    // a share of 10% to 100% reads from "10" to "100", and only 100 has three
    // digits before its point.
    for (int decimals = least_decimals; decimals <= 15; ++decimals) {
      const std::string text = fixed(percent, decimals);
      if (text.compare(0, 3, "100") != 0) return text + "%";
    }
    return "over 99.999999999999%";
  }
  const int decimals =
      std::max(least_decimals, 1 - static_cast<int>(std::floor(std::log10(percent))));
  if (decimals > 30) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1e%%", percent);
    return text;
  }
  return fixed(percent, decimals) + "%";
}

std::string how_often(double log10_chance) {
  if (std::isinf(log10_chance)) return "never";
  if (log10_chance >= std::log10(smallest_percentage))
    return "in " + percentage(std::pow(10.0, log10_chance)) + " of tries";
  const double tries_log10 = -log10_chance;
  if (tries_log10 < std::log10(largest_grouped)) {
    // Two significant digits: 2,600.
    const double tries = std::pow(10.0, tries_log10);
    const double scale = std::pow(10.0, std::floor(std::log10(tries)) - 1.0);
    return "about once in " + grouped(std::llround(tries / scale) * std::llround(scale)) + " tries";
  }
  double exponent = std::floor(tries_log10);
  double mantissa = std::round(std::pow(10.0, tries_log10 - exponent) * 10) / 10;
  if (mantissa >= 10) {
    mantissa = 1;
    ++exponent;
  }
  return "about once in " + fixed(mantissa, 1) + " x 10^" + fixed(exponent, 0) + " tries";
}

std::string grouped(int64_t number) {
  std::string digits = std::to_string(number);
  const int first = digits[0] == '-' ? 1 : 0;
  for (int i = static_cast<int>(digits.size()) - 3; i > first; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

std::string counted(int64_t count, std::string_view one, std::string_view many) {
  return grouped(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace record
