#pragma once
// The pooled result of every player's games, as /results, /results.json and
// /results.svg show it: the games, the players, the hit rate with its
// interval, the verdict, the cumulative deviation with guessing's band, and
// the log's head (its count and hash), so that a published copy of
// /games.csv can be checked against it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store.h"
#include "services/record/chance.h"

namespace server {

struct ResultsFigures {
  LogHead head;
  int64_t players = 0;
  SessionTotals sessions;
  // The running wins, from 0 games to all, at most ~500 points, each with the
  // band of wins that chance keeps at its number of games.
  struct PathPoint {
    WinsAt at;
    record::ChanceBand band;
  };
  std::vector<PathPoint> path;
};

// Reads the figures; throws StoreUnavailable.
ResultsFigures read_results_figures(Store& store);

// The figures read at most once a second in this process: every page shows
// the same ones while they are fresh, and the database is asked once.
class ResultsCache {
 public:
  std::shared_ptr<const ResultsFigures> figures(Store& store);

 private:
  std::mutex mutex_;
  std::shared_ptr<const ResultsFigures> figures_;
  std::chrono::steady_clock::time_point read_at_;
};

// The pooled result, and a player's own, in the words of the game's own
// --stats: a plain first sentence, the figures that describe the games, and
// the verdict of their evidence against guessing, valid however often it is
// looked at.
std::string pooled_result_words(const ResultsFigures& figures);
std::string player_result_words(const GameCounts& counts);

std::string results_json(const ResultsFigures& figures,
                         const std::optional<GameCounts>& player = std::nullopt);
std::string results_html(const ResultsFigures& figures);
std::string results_svg(const ResultsFigures& figures);
// The script that keeps /results up to date as games arrive, and its style.
std::string_view results_script();
std::string_view results_style();

}  // namespace server
