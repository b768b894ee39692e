#pragma once
// What both databases' stores do alike: the reads of the pages and the
// declaration of a session, each on an idle connection of a pool (one is made
// when none is idle; one that broke is dropped, and what it was doing tried
// once more on a new one), beside the committer's own.

#include <memory>
#include <mutex>
#include <vector>

#include "server/sql_connection.h"
#include "server/store.h"

namespace server {

class PooledStore : public Store {
 public:
  void declare_session(const std::string& session, const std::string& player, int games,
                       const std::string& time) override;
  LogHead head() override;
  int64_t players() override;
  SessionTotals session_totals() override;
  GameCounts player_counts(const std::string& player) override;
  std::vector<WinsAt> wins_every(int64_t every, int64_t last) override;
  std::vector<GameRow> games_after(int64_t after, int64_t last, int64_t most) override;

 protected:
  // A new connection for the pool; throws StoreUnavailable.
  virtual std::unique_ptr<SqlConnection> make_connection() = 0;

 private:
  void with_connection(const std::function<void(SqlConnection&)>& use);

  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// Four columns from `first` on: games, wins, up_games, up_wins.
GameCounts counts_from(const ResultRow& row, int first);

// The head as `sql` reads it (sql::head, or a statement that also locks it).
LogHead read_head(SqlConnection& connection, std::string_view sql);

}  // namespace server
