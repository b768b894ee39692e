#pragma once
// Where the server keeps its games: one schema (migrations.h) on SQLite or
// PostgreSQL, behind one interface. The committer alone writes, one batch of
// games at a time in one transaction that holds the log's head, so that any
// number of server processes can share one database; the pages read.
//
// Every failure of the database (it is down, its disk is full, its connection
// broke) is thrown as StoreUnavailable: the request is answered 503, nothing
// of a batch that failed is kept, and the next use connects again.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/game_log.h"

namespace server {

struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A batch that another process's batch got ahead of (one game sent to both,
// or one session's place): nothing of it was kept, and the same batch, tried
// again, finds what the other one wrote.
struct StoreConflict : StoreUnavailable {
  using StoreUnavailable::StoreUnavailable;
};

// Games and their wins, all of them and those chosen up: what the pooled
// result and a player's own are worked out from.
struct GameCounts {
  int64_t games = 0;
  int64_t wins = 0;
  int64_t up_games = 0;
  int64_t up_wins = 0;

  void add(const GameRow& row);
  void add(const GameCounts& more);
};

// The log's head: the games committed, their counts, the last row's hash.
struct LogHead {
  GameCounts counts;
  std::string hash{first_previous_hash};
};

// A game as the client named it, to find a game sent again.
struct GameKey {
  std::string player;    // the player's id, hashed
  std::string game_key;  // the client's own id of the game
};

struct StoredSession {
  std::string player;  // who declared it, hashed
  int games = 0;       // declared
  int played = 0;      // committed so far
};

// What one batch writes, all or nothing.
struct BatchWrites {
  struct Game {
    GameRow row;
    std::string game_key;
    int64_t wins_total = 0;  // wins in the log up to and including this row
  };
  struct PlayerGames {
    std::string player;
    GameCounts counts;  // to add
  };
  struct SessionPlayed {
    std::string session;
    int played = 0;
  };
  std::vector<Game> games;
  std::vector<PlayerGames> players;  // one entry a player
  std::vector<SessionPlayed> sessions;
  LogHead head;  // the head after the batch
};

struct SessionTotals {
  int64_t declared = 0;
  int64_t complete = 0;  // every declared game played
  int64_t unplayed = 0;  // declared games not played, over every session
};

// The log's running count of wins at a game: the chart's points.
struct WinsAt {
  int64_t games = 0;
  int64_t wins = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // The committer's side, on one thread. A batch begins a transaction, finds
  // the games sent before (by their keys) and the sessions its games name,
  // then reads the head, locking it against every other writer until it
  // writes and commits, or is abandoned. The games' and sessions' unique
  // keys make a batch that raced another's fail with StoreConflict.
  virtual void begin_batch() = 0;
  virtual std::vector<std::optional<GameRow>> find_games(std::span<const GameKey> keys) = 0;
  virtual std::vector<std::optional<StoredSession>> find_sessions(
      std::span<const std::string> sessions) = 0;
  virtual LogHead lock_head() = 0;
  virtual void write_batch(const BatchWrites& writes) = 0;
  virtual void abandon_batch() = 0;

  // Any thread.
  virtual void declare_session(const std::string& session, const std::string& player, int games,
                               const std::string& time) = 0;
  virtual LogHead head() = 0;
  virtual int64_t players() = 0;
  virtual SessionTotals session_totals() = 0;
  virtual GameCounts player_counts(const std::string& player) = 0;
  // The wins after game `every`, 2 x `every`, ..., up to game `last`.
  virtual std::vector<WinsAt> wins_every(int64_t every, int64_t last) = 0;
  // Games `after` + 1 to `last`, at most `most` of them, in order.
  virtual std::vector<GameRow> games_after(int64_t after, int64_t last, int64_t most) = 0;

  virtual std::string description() const = 0;  // "SQLite /var/lib/...", never a password
};

}  // namespace server
