#pragma once
// Chances and counts in words, as the summary prints them: a percentage that
// never rounds to a certainty that is not there, and a small chance in a
// form that holds at any size.

#include <cstdint>
#include <string>
#include <string_view>

namespace record {

// "58.8%", "5.8%", "0.39%": one decimal (or `least_decimals`) from 10% up,
// two significant digits below (or more decimals); "100%" and "0%" only for
// exactly 1 and 0.
std::string percentage(double share, int least_decimals = 1);

// The end of "someone only guessing wins at least 14 of 20 ...": "in 5.8% of
// tries", or below 1 in 1,000 "about once in 2,600 tries" and from a million
// on "about once in 1.8 x 10^19 tries". Takes the chance's logarithm.
std::string how_often(double log10_chance);

// A whole number with thousands separators: 1,000,000.
std::string grouped(int64_t number);

// "1 game", "3 games", with thousands separators.
std::string counted(int64_t count, std::string_view one, std::string_view many);

}  // namespace record
