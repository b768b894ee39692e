#pragma once
// The record of finished games, as the game and the process entry see it: the
// process entry says where it goes and may declare a session, the game tells
// each finished game, and the window's title carries the tally of this run
// and the declared session's progress. Nothing of it reaches the game's
// picture, and a record that cannot be written never stops the game: it
// prints one warning on standard error.

#include <cstdint>
#include <string>
#include <vector>

#include "services/record/record_format.h"

namespace record {

// Where this run's games go: nowhere (the start-up state), the default
// place (record_place.h; in the page, the browser's storage), or the file at
// `path`.
void keep_nowhere();
void keep_in_default_file();
void keep_in(std::string path);

// Declares that the next `games` games (1 to longest_session) are one
// session: its declaration goes to the record at once, before its first
// game, so a session given up early still counts. Each of those games is
// recorded with the session's id and its place; the games after them are
// undeclared practice. Called once, at the program's start, after the pace
// and the random source are set.
void declare_session(int games);

// The game's side: the walk begins, and a game ends with its verdict shown.
void walk_started();
struct FinishedGame {
  Direction chosen = Direction::up;
  int end = 200;  // 200 or -200
  bool won = false;
  int64_t steps = 0;
  RandomSource source = RandomSource::clock_generator;
  // What a replay needs; `replayable` only for a paced walk of the generator.
  bool replayable = false;
  int64_t start_tick = 0;
  int64_t start_phase = 0;
  int seed_low = 0;
  std::vector<ClockReread> rereads;
};
void game_finished(const FinishedGame& game);
// The source the walk draws from now (clock_random's random_source.h).
RandomSource walk_source();

// The games finished in this run, and the declared session's progress.
struct SessionTally {
  int games = 0;
  int wins = 0;
  int session_length = 0;  // the games declared; 0 when none were
  int session_played = 0;  // the session's games finished so far
};
const SessionTally& session_tally();
// "Mind-Nudge - 3 of 5 won", and with a declared session
// "Mind-Nudge - 3 of 5 won - session: 5 of 10 played".
std::string title_text(const SessionTally& tally);

// Forgets the run: no games, no session, no warning given, keeping off (tests).
void reset_session();

}  // namespace record
