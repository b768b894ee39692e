#pragma once
// The figures of the record's chart, for whatever draws it: the wins counted
// up game by game, and the band inside which guessing keeps 95% of all
// players, at evenly spread counts of games played.

#include <cstdint>
#include <vector>

#include "services/record/chance.h"
#include "services/record/record_format.h"

namespace record {

struct ChartPoint {
  int64_t games = 0;  // games played
  int64_t wins = 0;   // wins in them
  ChanceBand band;    // what guessing gives after as many games
};

// The points from 0 games to all of `games`, at most `columns` + 1 of them
// (every game when there are no more than `columns`; one for no games).
std::vector<ChartPoint> chart_points(const std::vector<GameLine>& games, int64_t columns);

}  // namespace record
