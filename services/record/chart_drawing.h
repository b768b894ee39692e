#pragma once
// The record as a picture, drawn with cairo: the result (every game of every
// declared session, the sessions' ends marked) and each kind of practice in
// a panel of its own, one under another. A panel shows the path of wins
// above or below half, game by game, over the band that holds at least 95% of
// guessers' paths at each game, and the exact chance that a guesser's path
// leaves that band within as many games; the result's panel also shows where
// the evidence against guessing reaches 20.

#include <cairo.h>

#include <string>
#include <vector>

#include "services/record/record_tally.h"

namespace record {

inline constexpr int chart_width = 800;
inline constexpr int panel_height = 500;
// More panels than this are left to the summary.
inline constexpr size_t most_panels = 8;

struct ChartPanel {
  std::string title;
  const GroupTally* games = nullptr;  // at least one
  bool result = false;                // the declared sessions' games
};

// The panels of the record's games; none when it holds no games.
std::vector<ChartPanel> chart_panels(const RecordTally& tally);

// A new image surface with the panels (at least one) drawn one under another;
// the caller destroys it.
cairo_surface_t* draw_chart(const std::vector<ChartPanel>& panels);

}  // namespace record
