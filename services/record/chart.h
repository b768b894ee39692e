#pragma once
// The record as a picture: the wins counted up game by game against the games
// played, over the band inside which guessing keeps 95% of all players.
// Drawn with cairo, written as a PNG file.

#include <string>
#include <vector>

#include "services/record/record_format.h"

namespace record {

inline constexpr int chart_width = 800;
inline constexpr int chart_height = 500;

// Writes the chart of `games` (at least one) to `path`, replacing any file
// there; returns why it could not, or an empty text.
std::string write_chart(const std::vector<GameLine>& games, const std::string& path);

}  // namespace record
