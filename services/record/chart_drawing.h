#pragma once
// The record as a picture, drawn with cairo: for each kind of game, the
// result of its declared sessions and its practice each in a panel of its own,
// one under another. A panel shows the path of wins minus games / 2 game by
// game over the band that holds 95% of guessers' paths at each game, and the
// exact chance that a guesser's path leaves that band within as many games.

#include <cairo.h>

#include <string>
#include <vector>

#include "services/record/game_groups.h"

namespace record {

inline constexpr int chart_width = 800;
inline constexpr int panel_height = 500;
// More panels than this are left to the summary.
inline constexpr size_t most_panels = 8;

struct ChartPanel {
  std::string title;
  std::vector<Outcome> games;         // at least one
  std::vector<int64_t> session_ends;  // the games played at each session's end
};

// The panels of the record's games; none when it holds no games.
std::vector<ChartPanel> chart_panels(const RecordRead& read);

// A new image surface with the panels (at least one) drawn one under another;
// the caller destroys it.
cairo_surface_t* draw_chart(const std::vector<ChartPanel>& panels);

}  // namespace record
