#pragma once
// The record of finished games, as the game and the process entry see it: the
// process entry says where it goes and may declare a session, the game tells
// each finished game, and the window's title carries the tally of this run
// and the declared session's progress. Nothing of it reaches the game's
// picture, and a record that cannot be written never stops the game: it
// prints one warning on standard error.

#include <cstdint>
#include <optional>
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
// game, so a session given up early still counts. Each of those games draws
// from a seed and is recorded with the session's id and its place at its
// answer (declared_game_line); the games after them are undeclared practice.
// Called at the program's start, after the pace is set, or between games; a
// session still in progress refuses another (false).
bool declare_session(int games);

// A game of the declared session is due at this answer: its line begun (the
// time now, the choice, the session's place, the pace, the seeded source and
// the generator's low byte); nothing when the session has no game left.
std::optional<GameLine> declared_game_line(Direction chosen);
// The declared game's whole line, kept where this run's games go (once a
// warning at most when it cannot be): it takes its place in the session, and
// the walk about to be shown is its walk.
void declared_game_kept(const GameLine& line);
// A declared game kept with keep_line whose walk was never shown (a shared
// experiment's game whose answer came only after it was played as
// practice): it takes its place in the session all the same.
void unshown_declared_game_kept();
// Appends a line to where this run's games go; a warning once when it cannot.
void keep_line(const std::string& text);

// The game's side: the walk begins, and a game ends with its verdict shown:
// its choice, end, verdict, steps, source and what its walk's clock read
// (the other fields are the record's to fill). A declared game's line was
// kept at its answer: its verdict only counts it in the title's tally.
void walk_started();
void game_finished(const GameLine& game);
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

// A note the window's title carries after the tally, such as "shared
// experiment"; empty for none. The title shows it at once.
void set_title_note(std::string note);

// Forgets the run: no games, no session, no warning given, keeping off (tests).
void reset_session();

}  // namespace record
