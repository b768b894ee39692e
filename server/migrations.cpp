/*
 * Brings a database's schema up to the newest version listed here, all inside one transaction. The
 * list supplies the SQL; apply_migrations takes a lock first, reads the version the database has
 * noted, then runs and notes the migrations above it in list order. A failure reported as
 * StoreUnavailable undoes the whole run and goes on to the caller.
 */
#include "server/migrations.h"

#include "server/game_log.h"
#include "server/statements.h"
#include "server/store.h"
#include "server/utc_time.h"

namespace server {

std::string migrations_table_statement() {
  return "CREATE TABLE IF NOT EXISTS schema_migrations ("
         "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)";
}

std::vector<Migration> migrations(Dialect dialect) {
  // PostgreSQL's INTEGER has 32 bits, so the game number needs BIGINT there.
  const std::string number_type =
      dialect == Dialect::sqlite ? "INTEGER PRIMARY KEY" : "BIGINT PRIMARY KEY";
  // Versions must ascend and the list must not be empty: apply_migrations takes the last entry as
  // the newest. UNIQUE (session, place) does not hinder games outside a session, since both
  // databases count NULLs as distinct.
  return {
      {1,
       {
           // The log's head, one row: the games, their wins (and those
           // chosen up), the last row's hash.
           "CREATE TABLE log_head (id INTEGER PRIMARY KEY CHECK (id = 1), games BIGINT NOT NULL, "
           "wins BIGINT NOT NULL, up_games BIGINT NOT NULL, up_wins BIGINT NOT NULL, "
           "hash TEXT NOT NULL)",
           "INSERT INTO log_head (id, games, wins, up_games, up_wins, hash) VALUES (1, 0, 0, 0, 0, "
           "'" +
               std::string(first_previous_hash) + "')",
           // The log: one row a game, numbered from 1 in the order committed.
           "CREATE TABLE games (number " + number_type +
               ", played_at TEXT NOT NULL, player TEXT NOT NULL, game_key TEXT NOT NULL, "
               "choice TEXT NOT NULL CHECK (choice IN ('up', 'down')), seed TEXT NOT NULL, "
               "generator TEXT NOT NULL, walk_end INTEGER NOT NULL CHECK (walk_end IN (200, "
               "-200)), "
               "steps BIGINT NOT NULL, verdict TEXT NOT NULL CHECK (verdict IN ('win', 'lose')), "
               "session TEXT, session_length INTEGER, place INTEGER, wins_total BIGINT NOT NULL, "
               "hash TEXT NOT NULL, UNIQUE (player, game_key), UNIQUE (session, place))",
           // Sessions, declared before their first game.
           "CREATE TABLE sessions (id TEXT PRIMARY KEY, player TEXT NOT NULL, "
           "games INTEGER NOT NULL CHECK (games >= 1), played INTEGER NOT NULL, "
           "declared_at TEXT NOT NULL, CHECK (played <= games))",
           // Each player's games and wins, for their own result.
           "CREATE TABLE players (player TEXT PRIMARY KEY, games BIGINT NOT NULL, "
           "wins BIGINT NOT NULL, up_games BIGINT NOT NULL, up_wins BIGINT NOT NULL)",
       }},
  };
}

void apply_migrations(SqlConnection& connection, Dialect dialect) {
  if (dialect == Dialect::sqlite) {
    // Takes SQLite's write lock at once, where a plain BEGIN would wait for the first statement;
    // no other process can then write between the reading of the version and the changes below.
    connection.run("BEGIN IMMEDIATE");
  } else {
    connection.run("BEGIN");
    // Servers starting at once over one database migrate one after another.
    connection.run("SELECT pg_advisory_xact_lock(7295051220417)");
  }
  try {
    connection.run(migrations_table_statement());
    // Stays 0 if the query gives no row, and then every migration runs.
    int64_t version = 0;
    connection.run(sql::migration_version, {},
                   [&version](const ResultRow& row) { version = row.integer(0); });
    const std::vector<Migration> all = migrations(dialect);
    if (version > all.back().version)
      throw StoreUnavailable("the database's schema (version " + std::to_string(version) +
                             ") is newer than this server's (" +
                             std::to_string(all.back().version) + ")");
    const std::string now = utc_time_now();
    for (const Migration& migration : all) {
      // With version 1 noted and 1 the newest, no migration runs and the transaction ends with
      // nothing to note.
      if (migration.version <= version) continue;
      for (const std::string& statement : migration.statements) connection.run(statement);
      connection.run(sql::note_migration, {int64_t{migration.version}, std::string_view(now)});
    }
    connection.run("COMMIT");
  } catch (const StoreUnavailable&) {
    // A broken connection cannot carry a ROLLBACK; the database drops the open transaction itself
    // when the connection ends.
    if (!connection.broken()) connection.run("ROLLBACK");
    throw;
  }
}

}  // namespace server
