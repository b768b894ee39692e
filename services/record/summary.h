#pragma once
// The summary of a record that --stats prints, for a player to read rightly:
// by kind of game, the declared sessions (the result) apart from practice,
// each with its hit rate, interval, z-score, how often guessing does as well
// or as badly, and a verdict whose threshold is stated. Standard C++ and
// Boost.Math only, so that the page can show the same text.

#include <cstdint>
#include <string>

#include "services/record/record_reader.h"

namespace record {

// "someone only guessing wins at least 14 of 20 in 5.8% of tries" (or "at
// most" below half).
std::string chance_sentence(int64_t wins, int64_t games);

// The whole summary of the record read from `path`, line by line: the one
// entry point.
std::string summary_text(const RecordRead& read, const std::string& path);

}  // namespace record
