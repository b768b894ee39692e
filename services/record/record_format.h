#pragma once
// One line of the record: a finished game written as a line of CSV, and read
// back. The columns and their rules are in docs/record-format.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace record {

// The format of the lines this program writes; the first column of every line.
// Lines of version 1 (a game of the generator, in no session) are still read.
inline constexpr int format_version = 2;
// The first line of a record file, naming the columns.
inline constexpr std::string_view header_line =
    "version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,"
    "session_length,session_game,start_tick,start_phase,seed_low,rereads";

// The most games a session may declare.
inline constexpr int longest_session = 1000;
// The longest session id; ids are made of letters, digits and '-'.
inline constexpr size_t longest_session_id = 64;
// The most clock re-reads a line keeps: a game with more is written as one
// that cannot be replayed, so that its line stays within `longest_line`.
inline constexpr size_t most_rereads = 1000;
// No line this program writes is longer than this (line end included).
inline constexpr size_t longest_line = 65536;
// The PC timer's ticks in a day: a tick read from the clock is below this.
inline constexpr int64_t ticks_a_day = 1'573'043;  // 0 to 1,573,042, the last cut short

enum class Direction : uint8_t { up, down };

// The source of the walk's directions: the clock-seeded generator the game
// specifies, or the kernel's random bytes (--random=kernel).
enum class RandomSource : uint8_t { clock_generator, kernel };

// The paced walk's clock read afresh from the real clock before step `step`
// (after a hold or a stall), with the tick and phase it read.
struct ClockReread {
  int64_t step = 0;
  int64_t tick = 0;
  int64_t phase = 0;
};

// A local date and time to the second.
using LocalTime = platform::LocalDateTime;

struct GameLine {
  LocalTime time;  // when the verdict was shown
  Direction chosen = Direction::up;
  int end = 200;  // where the walk ended: 200 (top) or -200 (bottom)
  bool won = false;
  int64_t steps = 0;              // steps of the walk
  int64_t walk_milliseconds = 0;  // how long the walk took
  int pace = 0;                   // steps a second; 0 for the unpaced walk

  // Where each step's direction came from.
  RandomSource source = RandomSource::clock_generator;
  // The declared session the game belongs to; an empty id and 0s for
  // undeclared play (every version 1 line).
  std::string session_id;
  int session_length = 0;  // the games declared for the session
  int session_game = 0;    // this game's place in it, from 1

  // What a replay needs (paced games of the clock-seeded generator only).
  bool replayable = false;
  int64_t start_tick = 0;            // the PC timer's tick read at the walk's start
  int64_t start_phase = 0;           // how far into that tick the walk started
  int seed_low = 0;                  // the generator's low byte at the walk's start
  std::vector<ClockReread> rereads;  // the clock read afresh after a hold or a stall
};

// A declared session (--session=N), written before its first game, so that a
// session abandoned before any verdict is still counted.
struct SessionDeclaration {
  LocalTime time;  // when it was declared
  std::string session_id;
  int session_length = 0;  // the games declared
  int pace = 0;            // steps a second of its games; 0 for unpaced
  RandomSource source = RandomSource::clock_generator;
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

}  // namespace record
