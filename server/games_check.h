#pragma once
// Checks a copy of /games.csv as anyone can: the rows numbered from 1 with
// none missing, each row's hash from its content and the row before it, and
// each walk expanded again from its seed to the end, steps and verdict the
// row gives. Two copies agree on their first N rows when their Nth hashes do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct GamesChecked {
  int64_t games = 0;
  std::string head_hash;            // the last row's hash
  std::vector<std::string> faults;  // one line each, at most 20
  int64_t fault_count = 0;
};

// Checks the text of a copy of /games.csv.
GamesChecked check_games(std::string_view text);

// What check_games found, as --check-games prints it.
std::string checked_text(const GamesChecked& checked);

}  // namespace server
