#pragma once
// A recorded game played again: its walk through the game's own walk, its
// clock read from the record instead of the real clock.

#include <cstdint>

#include "services/lifecycle/lifecycle.h"
#include "services/record/record_format.h"

namespace game {

// Whether a real walk could have done what the line says in its walk's time
// at its pace. A step never runs before its time, so a walk takes at most
// its pace's steps a second (give or take a step for each run of the pace's
// count and a few milliseconds of timing); the clock is read afresh only
// after a run of more than a tenth of a second. A replay of a line beyond
// that is not begun: it could run for as long as the line claims.
enum class Reach : uint8_t { within, too_many_steps, too_many_rereads };
Reach walk_reach(const record::GameLine& line);

struct ReplayedWalk {
  bool replayed = false;        // false: the line's replay data could come from no walk
  Reach reach = Reach::within;  // replayed is false when it is not within
  int end = 0;                  // 200 or -200; 0 when the walk ran past the recorded steps
  bool won = false;
  int64_t steps = 0;
};

// Replays the walk of `line` (a replayable game) on the screen as it is, at
// the line's pace against real deadlines when `timed`, else at once, for at
// most the recorded steps and one more. The verdict's tests run; nothing of
// the verdict is printed.
ReplayedWalk replay_walk(const record::GameLine& line, bool timed);

// Readies the program for replays that nobody sees (--verify): the record
// kept nowhere, the screen in mode 12 with its glyphs left unpainted.
void begin_unseen_replays();

// One game replayed at once on a screen readied by begin_unseen_replays: the
// game's variables reset, its field drawn, its walk replayed.
ReplayedWalk replay_unseen(const record::GameLine& line);

// Whether the replay ends as the line says: the same end, verdict and steps.
bool follows(const record::GameLine& line, const ReplayedWalk& replayed);

// The game that shows `line`'s game again, at its pace: the field, the walk
// and the verdict, then a pause of a few seconds (a key cuts it short) and
// the end. A replay that does not end as recorded says so on standard error
// and ends with exit code 1.
const lifecycle::GameModule& replay_module(const record::GameLine& line);

}  // namespace game
