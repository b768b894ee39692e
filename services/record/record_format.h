#pragma once
// One line of the record: a finished game written as a line of CSV, and read
// back. The columns and their rules are in docs/record-format.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "services/clock_random/random_source.h"
#include "services/clock_random/seeded_draws.h"
#include "services/clock_random/walk_clock.h"

namespace record {

// The format of the lines this program writes; the first column of every line.
// Lines of version 1 (a game of the generator, in no session) and version 2
// (before seeds) are still read.
inline constexpr int format_version = 3;
// The first line of a record file, naming the columns.
inline constexpr std::string_view header_line =
    "version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,"
    "session_length,session_game,start_tick,start_phase,seed_low,rereads,seed,generator";

// The most games a session may declare.
inline constexpr int longest_session = 1000;
// The longest session id; ids are made of letters, digits and '-'.
inline constexpr size_t longest_session_id = 64;
// The most clock re-reads a line keeps: a game with more is written as one
// that cannot be replayed, so that its line stays within `longest_line`.
inline constexpr size_t most_rereads = 1000;
// No line this program writes is longer than this (line end included).
inline constexpr size_t longest_line = 65536;

enum class Direction : uint8_t { up, down };

// Where the walk's directions came from: the clock-seeded generator the game
// specifies, the kernel's random bytes (--random=kernel), or a seed drawn
// before the walk (a declared session's games).
using RandomSource = clock_random::RandomSource;

// A paced walk's clock read afresh before a step, after a hold or a stall.
using ClockReread = clock_random::WalkClockReread;

// A local date and time to the second.
using LocalTime = platform::LocalDateTime;

struct GameLine {
  // When the verdict was shown; for a game drawn from a seed, when its answer
  // was given and its line written, before its walk.
  LocalTime time;
  Direction chosen = Direction::up;
  int end = 200;  // where the walk ended: 200 (top) or -200 (bottom)
  bool won = false;
  int64_t steps = 0;  // steps of the walk
  // How long the walk took; for a game drawn from a seed, the time its steps
  // take at its pace.
  int64_t walk_milliseconds = 0;
  int pace = 0;  // steps a second; 0 for the unpaced walk

  // Where each step's direction came from.
  RandomSource source = RandomSource::generator;
  // The declared session the game belongs to; an empty id and 0s for
  // undeclared play (every version 1 line).
  std::string session_id;
  int session_length = 0;  // the games declared for the session
  int session_game = 0;    // this game's place in it, from 1

  // What the walk's clock read: a replay's data (`clock.replayable`: paced
  // games of the generator only), and the generator's low byte at the walk's
  // start for those and for games drawn from a seed.
  clock_random::WalkClockData clock;
  // The seed a game of the seeded source drew from (seeded_generator_name's).
  clock_random::WalkSeed seed;
};

// A declared session (--session=N), written before its first game, so that a
// session abandoned before any verdict is still counted.
struct SessionDeclaration {
  LocalTime time;  // when it was declared
  std::string session_id;
  int session_length = 0;  // the games declared
  int pace = 0;            // steps a second of its games; 0 for unpaced
  RandomSource source = RandomSource::seeded;
};

// The line with its line end. A game's fields are expected to follow the
// rules that parse_line checks; replay data that do not (too many re-reads
// among them) are left out, and the game is written as one that cannot be
// replayed.
std::string format_line(const GameLine& game);
std::string format_line(const SessionDeclaration& declaration);

enum class LineKind : uint8_t {
  game,     // a game, in `game`
  session,  // a session's declaration, in `declaration`
  header,   // a header line (of any version)
  blank,    // nothing but blanks
  newer,    // a line of a later format than this program reads
  damaged,  // anything else
};

struct ParsedLine {
  LineKind kind = LineKind::damaged;
  GameLine game;
  SessionDeclaration declaration;
};

// One line without its line end ("\r" before it is allowed).
ParsedLine parse_line(std::string_view text);

// "up" or "down"; "win" or "lose"; "YYYY-MM-DD HH:MM:SS".
const char* direction_text(Direction direction);
const char* verdict_text(bool won);
std::string time_text(const LocalTime& time);

}  // namespace record
