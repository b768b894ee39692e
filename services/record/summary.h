#pragma once
// The summary of a record that --stats prints, for a player to read rightly:
// a plain first sentence; the result (every game of every declared session)
// described by its hit rate, interval, z-score and how often guessing does
// as well, with a verdict that rests on the evidence against guessing alone
// (evidence.h), valid however often it is looked at; then practice,
// described only, by kind. Standard C++ and Boost.Math only, so that the
// page, and a server pooling many players' games, tell the same words.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/record/record_tally.h"

namespace record {

// Pooled games: how many, the wins, and those chosen up.
struct GameCounts {
  int64_t games = 0;
  int64_t wins = 0;
  int64_t up_games = 0;
  int64_t up_wins = 0;
};
GameCounts counts_of(const GroupTally& group);

// "someone only guessing wins at least 14 of 20 in 5.8% of tries" (or "at
// most" below half).
std::string chance_sentence(int64_t wins, int64_t games);

// The plain sentence on a result: `who_won` ("In your declared sessions you
// won") then "14 of 20; that is not unusual for someone only guessing."
// ("unusual ...: far above half", "... far below half" where it is).
std::string plain_result_line(std::string_view who_won, int64_t wins, int64_t games);

// The result's lines, each after `indent`: the figures that describe the
// games, the verdict of their evidence with its guarantee, and the figures
// by chosen direction, marked exploratory.
std::string result_lines(const GameCounts& counts, const std::string& indent);

// The whole summary of the record read from `path`: the one entry point.
std::string summary_text(const RecordTally& tally, const std::string& path);

}  // namespace record
