#pragma once
// The figures of the record's chart, for whatever draws it: the wins counted
// up game by game, and the band inside which guessing keeps at least 95% of
// all players, at evenly spread counts of games played.

#include <cstdint>
#include <vector>

#include "services/record/chance.h"
#include "services/record/record_tally.h"

namespace record {

struct ChartPoint {
  int64_t games = 0;  // games played
  int64_t wins = 0;   // wins in them
  ChanceBand band;    // what guessing gives after as many games
};

// The points from 0 games to all of `won`'s, at most `columns` + 1 of them
// (every game when there are no more than `columns`; one for no games).
std::vector<ChartPoint> chart_points(const Bits& won, int64_t columns);

// The games the page's chart draws: the result's, or without one the
// practice of the kind played last.
const GroupTally* charted_games(const RecordTally& tally);

}  // namespace record
