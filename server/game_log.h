#pragma once
// The tamper-evident log of the server's games: each game is one row, in the
// order it was committed, numbered from 1, and each row's hash covers its own
// content and the hash of the row before it. A copy of the published log
// (/games.csv) is checked against a later one by its rows' hashes: the same
// hash at row N means the same first N rows.
//
// A row's hash is the SHA-256, in lower-case hexadecimal, of the text
// "<the previous row's hash>\n<the row's first 12 columns, as in /games.csv>";
// before the first row the previous hash is 64 zeros.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class Choice : uint8_t { up, down };

struct GameRow {
  int64_t number = 0;  // its place in the log, from 1
  std::string time;    // UTC, to the millisecond, when its walk was drawn
  std::string player;  // the player's id, hashed (player_hash)
  Choice choice = Choice::up;
  std::string seed;        // the walk's seed, 64 hexadecimal digits
  std::string generator;   // the generator that expands it ("chacha20-24")
  int end = 200;           // where the walk ended, 200 (top) or -200 (bottom)
  int64_t steps = 0;       // the walk's steps
  bool won = false;        // whether it ended on the chosen side
  std::string session;     // the declared session's id; empty outside one
  int session_length = 0;  // the session's declared games; 0 outside one
  int place = 0;           // the game's place in the session, from 1; 0 outside one
  std::string hash;        // of this row's content and the row before it
};

// The hash before the first row.
inline constexpr std::string_view first_previous_hash =
    "0000000000000000000000000000000000000000000000000000000000000000";

// The header of /games.csv.
inline constexpr std::string_view games_csv_header =
    "number,time,player,choice,seed,generator,end,steps,verdict,session,session_length,place,hash";

// The row's first 12 columns: what its hash covers, with the previous hash.
std::string row_content(const GameRow& row);
// The hash of `row` after the row whose hash is `previous`.
std::string chain_hash(std::string_view previous, const GameRow& row);
// The row as a line of /games.csv, line end included.
std::string csv_line(const GameRow& row);
// A line of /games.csv (without its line end) read back; nothing when it is
// not one.
std::optional<GameRow> parse_csv_line(std::string_view line);

// The published form of a player's id: the first 32 hexadecimal digits of the
// SHA-256 of "mind-nudge player <id>".
std::string player_hash(std::string_view player_id);

std::string_view choice_text(Choice choice);  // "up", "down"
std::string_view verdict_text(bool won);      // "win", "lose"

}  // namespace server
