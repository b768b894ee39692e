#include "game/replay.h"

#include <cstdio>

#include "game/game.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/walk.h"
#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/input/pause.h"
#include "services/screen/screen.h"

namespace game {
namespace {

// The verdict stays on the screen this long before the replay ends.
constexpr int verdict_seconds = 3;

record::GameLine shown_line;

void show_replay() {
  screen::set_screen_mode(12);
  show_field();
  const ReplayedWalk replayed = replay_walk(shown_line, true);
  if (replayed.end != 0) print_verdict(replayed.won);
  const bool followed = follows(shown_line, replayed);
  if (!followed) std::fprintf(stderr, "mind-nudge: the replay does not end as the record says\n");
  input::pause_seconds(verdict_seconds);
  if (!followed) platform::exit_program(1);
}

}  // namespace

ReplayedWalk replay_walk(const record::GameLine& line, bool timed) {
  ReplayedWalk replayed;
  const int pace = clock_random::pace();
  if (!line.clock.replayable || !clock_random::replay_walk(line.clock, line.pace, timed))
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

bool follows(const record::GameLine& line, const ReplayedWalk& replayed) {
  return replayed.replayed && replayed.end == line.end && replayed.won == line.won &&
         replayed.steps == line.steps;
}

const lifecycle::GameModule& replay_module(const record::GameLine& line) {
  shown_line = line;
  static const lifecycle::GameModule the_module{show_replay, reset_variables, module().line_labels};
  return the_module;
}

}  // namespace game
