#include "game/replay.h"

#include <cstdio>

#include "game/game.h"
#include "game/game_variables.h"
#include "game/screens.h"
#include "game/walk.h"
#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/input/pause.h"
#include "services/record/record.h"
#include "services/screen/screen.h"

namespace game {
namespace {

// The verdict stays on the screen this long before the replay ends.
constexpr int verdict_seconds = 3;

// What a walk's time may lack of its steps' (the record's milliseconds cut
// short, a step's batch due within the same millisecond run at once).
constexpr int64_t timing_milliseconds = 10;
// A run of the pace's count lasts longer than this before a re-read.
constexpr double shortest_run_seconds = 0.1;

record::GameLine shown_line;

void show_replay() {
  screen::set_screen_mode(12);
  show_field();
  const ReplayedWalk replayed = replay_walk(shown_line, true);
  if (replayed.end != 0) print_verdict(replayed.won);
  const bool followed = follows(shown_line, replayed);
  if (!followed) std::fprintf(stderr, "mind-nudge: the replay does not end as the record says\n");
  input::pause_seconds(verdict_seconds);
  // The exit waits until after the pause, so the verdict stays readable even when the replay
  // differs.
  if (!followed) platform::exit_program(1);
}

}  // namespace

Reach walk_reach(const record::GameLine& line) {
  // In doubles: a hand-made line's pace times its time need not fit 64 bits.
  const double seconds = static_cast<double>(line.walk_milliseconds + timing_milliseconds) / 1000;
  const auto runs = static_cast<double>(line.clock.rereads.size() + 1);
  if (static_cast<double>(line.steps) > line.pace * seconds + 2 * runs)
    return Reach::too_many_steps;
  if (static_cast<double>(line.clock.rereads.size()) > seconds / shortest_run_seconds)
    return Reach::too_many_rereads;
  return Reach::within;
}

ReplayedWalk replay_walk(const record::GameLine& line, bool timed) {
  ReplayedWalk replayed;
  const int pace = clock_random::pace();
  if (line.clock.replayable) replayed.reach = walk_reach(line);
  if (!line.clock.replayable || replayed.reach != Reach::within ||
      !clock_random::replay_walk(line.clock, line.pace, timed))
    return replayed;
  GameVariables& v = variables();
  v.position = 0.0f;
  v.chosen_direction = line.chosen == record::Direction::down ? 1.0f : 0.0f;
  replayed.replayed = true;
  replayed.steps = walk(line.steps < INT64_MAX ? line.steps + 1 : line.steps);
  if (v.position == 200.0f || v.position == -200.0f) {
    replayed.end = v.position > 0.0f ? 200 : -200;
    replayed.won = player_won();
  }
  clock_random::end_replay();
  clock_random::set_pace(pace);
  return replayed;
}

void begin_unseen_replays() {
  record::keep_nowhere();
  screen::set_screen_mode(12);
  screen::state().glyphs_painted = false;  // nobody sees the status line
}

ReplayedWalk replay_unseen(const record::GameLine& line) {
  reset_variables();
  show_field();
  return replay_walk(line, false);
}

bool follows(const record::GameLine& line, const ReplayedWalk& replayed) {
  return replayed.replayed && replayed.end == line.end && replayed.won == line.won &&
         replayed.steps == line.steps;
}

const lifecycle::GameModule& replay_module(const record::GameLine& line) {
  // The module's entry takes no argument, so the line travels through this variable; a later call
  // replaces it for the same module.
  shown_line = line;
  static const lifecycle::GameModule the_module{show_replay, reset_variables, module().line_labels};
  return the_module;
}

}  // namespace game
