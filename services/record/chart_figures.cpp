/*
 * Counts wins along a record at evenly spread points, pairing each with the guessing band there,
 * and picks which group of games to chart.
 */
#include "services/record/chart_figures.h"

#include <algorithm>

namespace record {

std::vector<ChartPoint> chart_points(const Bits& won, int64_t columns) {
  const int64_t played = won.size();
  const int64_t count = std::max<int64_t>(1, std::min(played, columns));
  std::vector<ChartPoint> points;
  int64_t wins = 0, game = 0;
  for (int64_t i = 0; i <= count; ++i) {
    // Integer division still ends exactly at `played`: 10 games in 4 columns give 0, 2, 5, 7 and
    // 10.
    const int64_t at = played * i / count;
    if (i > 0 && at == 0) break;  // no games: the one point at nothing
    for (; game < at; ++game) wins += won[game];
    points.push_back({at, wins, chance_band(at)});
  }
  return points;
}

const GroupTally* charted_games(const RecordTally& tally) {
  if (tally.result.games > 0) return &tally.result;
  if (tally.last_group >= 0) return &tally.practice[static_cast<size_t>(tally.last_group)].games;
  return nullptr;
}

}  // namespace record
