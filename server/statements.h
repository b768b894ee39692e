#pragma once
// The SQL that SQLite and PostgreSQL share, every statement prepared with its
// values as parameters ($1, $2, ...), and the reading of a game's row from a
// result either database gives.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/game_log.h"
#include "server/sql_connection.h"

namespace server {

namespace sql {

inline constexpr std::string_view head =
    "SELECT games, wins, up_games, up_wins, hash FROM log_head WHERE id = 1";
inline constexpr std::string_view update_head =
    "UPDATE log_head SET games = $1, wins = $2, up_games = $3, up_wins = $4, hash = $5 "
    "WHERE id = 1";
// Both give a game's columns in game_row_from's order.
inline constexpr std::string_view find_game =
    "SELECT number, played_at, player, choice, seed, generator, walk_end, steps, verdict, "
    "session, session_length, place, hash FROM games WHERE player = $1 AND game_key = $2";
inline constexpr std::string_view games_after =
    "SELECT number, played_at, player, choice, seed, generator, walk_end, steps, verdict, "
    "session, session_length, place, hash FROM games WHERE number > $1 AND number <= $2 "
    "ORDER BY number LIMIT $3";
inline constexpr std::string_view insert_game =
    "INSERT INTO games (number, played_at, player, game_key, choice, seed, generator, walk_end, "
    "steps, verdict, session, session_length, place, wins_total, hash) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)";
inline constexpr std::string_view find_session =
    "SELECT player, games, played FROM sessions WHERE id = $1";
inline constexpr std::string_view update_session = "UPDATE sessions SET played = $2 WHERE id = $1";
inline constexpr std::string_view declare_session =
    "INSERT INTO sessions (id, player, games, played, declared_at) VALUES ($1, $2, $3, 0, $4)";
inline constexpr std::string_view add_player_games =
    "INSERT INTO players (player, games, wins, up_games, up_wins) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (player) DO UPDATE SET games = players.games + excluded.games, "
    "wins = players.wins + excluded.wins, up_games = players.up_games + excluded.up_games, "
    "up_wins = players.up_wins + excluded.up_wins";
inline constexpr std::string_view players = "SELECT count(*) FROM players";
inline constexpr std::string_view player_totals =
    "SELECT games, wins, up_games, up_wins FROM players WHERE player = $1";
inline constexpr std::string_view session_totals =
    "SELECT count(*), COALESCE(SUM(CASE WHEN played >= games THEN 1 ELSE 0 END), 0), "
    "COALESCE(SUM(games - played), 0) FROM sessions";
// The running wins at games $1, 2 x $1, ... up to $2, found by their numbers.
inline constexpr std::string_view wins_every =
    "WITH RECURSIVE points(n) AS (SELECT CAST($1 AS BIGINT) UNION ALL "
    "SELECT n + CAST($1 AS BIGINT) FROM points WHERE n + CAST($1 AS BIGINT) <= CAST($2 AS BIGINT)) "
    "SELECT g.number, g.wins_total FROM points JOIN games g ON g.number = points.n "
    "ORDER BY g.number";
inline constexpr std::string_view migration_version =
    "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr std::string_view note_migration =
    "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)";

}  // namespace sql

// A game's row from a result of sql::find_game or sql::games_after.
GameRow game_row_from(const ResultRow& row);

}  // namespace server
