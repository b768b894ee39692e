/*
 * Turns a record into evenly spread points that carry the running wins and guessing's band after
 * as many games.
 */
#include "services/record/chart_figures.h"

#include <algorithm>

namespace record {

std::vector<ChartPoint> chart_points(const std::vector<GameLine>& games, int64_t columns) {
  const auto played = static_cast<int64_t>(games.size());
  std::vector<int64_t> wins_after(games.size() + 1, 0);
  for (size_t i = 0; i < games.size(); ++i) wins_after[i + 1] = wins_after[i] + games[i].won;
  const int64_t count = std::max<int64_t>(1, std::min(played, columns));
  std::vector<ChartPoint> points;
  for (int64_t i = 0; i <= count; ++i) {
    // 7 games in 3 columns give points at 0, 2, 4 and 7. count is at least 1, so this never
    // divides by 0.
    const int64_t at = played * i / count;
    if (i > 0 && at == 0) break;  // no games: the one point at nothing
    points.push_back({at, wins_after[static_cast<size_t>(at)], chance_band(at)});
  }
  return points;
}

}  // namespace record
