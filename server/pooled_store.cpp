/*
 * Runs page reads and session declarations on connections borrowed from a pool that a mutex
 * guards. The public methods hand with_connection a callback that runs one statement and copies
 * any rows into a local result, returned once the connection is back in the pool. A connection is
 * made only when none is idle, so the pool grows with the number of calls under way at once.
 */
#include "server/pooled_store.h"

#include "server/statements.h"

namespace server {

// The lock covers only the taking and the putting back, not the connecting or the statement, so a
// slow query does not hold up the other threads.
void PooledStore::with_connection(const std::function<void(SqlConnection&)>& use) {
  std::unique_ptr<SqlConnection> connection;
  {
    const std::scoped_lock lock(mutex_);
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (connection && connection->broken()) connection.reset();
  if (!connection) connection = make_connection();
  try {
    use(*connection);
  } catch (const StoreUnavailable&) {
    // An idle connection whose database has restarted since fails on its
    // first use: a read (or a declaration, which failed whole) gets one more
    // try on a new one.
    if (!connection->broken()) throw;
    // The assignment also destroys the broken connection. `use` starts again from its beginning,
    // so a callback must bear being run twice; a second failure goes to the caller.
    connection = make_connection();
    use(*connection);
  }
  const std::scoped_lock lock(mutex_);
  // Reached only when `use` has succeeded: an exception that leaves this method destroys the
  // connection instead of pooling it.
  idle_.push_back(std::move(connection));
}

void PooledStore::declare_session(const std::string& session, const std::string& player, int games,
                                  const std::string& time) {
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::declare_session, {std::string_view(session), std::string_view(player),
                                          int64_t{games}, std::string_view(time)});
  });
}

LogHead PooledStore::head() {
  LogHead head;
  with_connection([&](SqlConnection& connection) { head = read_head(connection, sql::head); });
  return head;
}

int64_t PooledStore::players() {
  int64_t count = 0;
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::players, {}, [&count](const ResultRow& row) { count = row.integer(0); });
  });
  return count;
}

SessionTotals PooledStore::session_totals() {
  SessionTotals totals;
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::session_totals, {}, [&totals](const ResultRow& row) {
      totals = {row.integer(0), row.integer(1), row.integer(2)};
    });
  });
  return totals;
}

GameCounts PooledStore::player_counts(const std::string& player) {
  // A player without a row keeps the default counts.
  GameCounts counts;
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::player_totals, {std::string_view(player)},
                   [&counts](const ResultRow& row) { counts = counts_from(row, 0); });
  });
  return counts;
}

std::vector<WinsAt> PooledStore::wins_every(int64_t every, int64_t last) {
  std::vector<WinsAt> points;
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::wins_every, {every, last}, [&points](const ResultRow& row) {
      points.push_back({row.integer(0), row.integer(1)});
    });
  });
  return points;
}

std::vector<GameRow> PooledStore::games_after(int64_t after, int64_t last, int64_t most) {
  std::vector<GameRow> rows;
  with_connection([&](SqlConnection& connection) {
    connection.run(sql::games_after, {after, last, most},
                   [&rows](const ResultRow& row) { rows.push_back(game_row_from(row)); });
  });
  return rows;
}

// Reads `first` to `first` + 3; read_head starts at 0 and so finds the hash in column 4. A
// statement given to read_head must keep that order.
GameCounts counts_from(const ResultRow& row, int first) {
  return {row.integer(first), row.integer(first + 1), row.integer(first + 2),
          row.integer(first + 3)};
}

LogHead read_head(SqlConnection& connection, std::string_view sql) {
  LogHead head;
  connection.run(sql, {}, [&head](const ResultRow& row) {
    head = {counts_from(row, 0), row.text(4)};
  });
  return head;
}

}  // namespace server
