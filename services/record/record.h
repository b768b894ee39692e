#pragma once
// The record of finished games, as the game and the process entry see it: the
// process entry says where it goes, the game tells each finished game, and the
// window's title carries the session's tally. Nothing of it reaches the
// game's picture, and a record that cannot be written never stops the game:
// it prints one warning on standard error.

#include <cstdint>
#include <string>
#include <vector>

#include "services/record/record_format.h"

namespace record {

// Where this session's games go: nowhere (the start-up state), the default
// place (record_place.h), the file at `path`, or the machine's own record
// store (platform::append_to_record_store), in the same lines.
void keep_nowhere();
void keep_in_default_file();
void keep_in(std::string path);
void keep_in_platform_store();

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

// The games finished in this session.
struct SessionTally {
  int games = 0;
  int wins = 0;
};
const SessionTally& session_tally();
// "Mind-Nudge - 3 of 5 won".
std::string title_text(const SessionTally& tally);

// Forgets the session: no games, no warning given, keeping off (tests).
void reset_session();

}  // namespace record
