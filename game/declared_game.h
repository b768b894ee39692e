#pragma once
// A declared game at its answer: its seed is drawn and its whole line kept
// before its walk is shown, so that nothing done after the answer (a break,
// a closed window, a hold, a stall, a kill) changes what the game counts as.
// Where the seed comes from and where the line is kept is one function, the
// keeper: by default the machine's random bytes and the local record; a
// client of a shared experiment sets its own.

#include <optional>

#include "services/clock_random/seeded_draws.h"
#include "services/record/record_format.h"

namespace game {

// Takes a declared game's seed and keeps its line before returning. `line`
// comes with the time, the choice, the session's place, the pace, the seeded
// source and the generator's byte; the keeper adds the seed and what it
// gives (complete_line) and keeps the line wherever it is kept. Nothing when
// no seed can be had, after saying why on standard error: the game is then
// played as practice.
using DeclaredGameKeeper = std::optional<clock_random::WalkSeed> (*)(record::GameLine& line);

// The keeper of this run's declared games (keep_in_local_record until set).
void set_declared_game_keeper(DeclaredGameKeeper keeper);

// The default keeper: 32 of the machine's random bytes (platform::random_bytes)
// for the seed, and the line in the local record (record::keep_line).
std::optional<clock_random::WalkSeed> keep_in_local_record(record::GameLine& line);

// Fills the line's seed, end, verdict, steps and walk time from `seed`:
// the walk that the game will show. False when the walk would not end within
// the bound of seeded_walk_outcome (a chance below 1 in 10^100).
bool complete_line(record::GameLine& line, const clock_random::WalkSeed& seed);

// At the answer: when a game of the declared session is due, its line is
// kept and its seeded walk begins; true then.
bool start_declared_game(record::Direction chosen);
// After the walk: the seeded walk, if any, ends.
void end_declared_game();

}  // namespace game
