#include "program/run_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "game/game.h"
#include "game/replay.h"
#include "platform/platform.h"
#include "program/checked_output.h"
#include "program/experiment_keeper.h"
#include "program/record_choice.h"
#include "program/replay_command.h"
#include "program/replay_title.h"
#include "program/stats_command.h"
#include "program/verify_command.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"

namespace program {
namespace {

// Exit code of a refused command line.
constexpr int usage_error = 2;

// The games that --session declares; 0 when it declares none; and the shared
// experiment they are played in, if any.
int session_games = 0;
std::string experiment;

// The program thread: the session's declaration goes first, then the game.
// Where no display opens, the start reports it and no game can be played, so
// no session is declared.
void run_program() {
  if (session_games != 0 && platform::start_display()) {
    record::declare_session(session_games);
    if (!experiment.empty()) play_in_experiment(experiment, session_games);
  }
  lifecycle::program_start(game::module());
}

// The game that --replay shows again, and the window's title meanwhile, for
// its program thread.
const lifecycle::GameModule* replay = nullptr;
std::string replay_window_title;

void run_replay() {
  platform::set_title(replay_window_title);
  lifecycle::program_start(*replay);
}

}  // namespace

int run_command(std::span<const char* const> arguments, RunOnBackend run_on_backend) {
  const CommandLineRead read = read_command_line(arguments);
  if (!read.error.empty()) {
    std::fprintf(stderr, "mind-nudge: %s\n%s\n", read.error.c_str(), usage_hint);
    return usage_error;
  }
  switch (read.command_line.action) {
    case CommandAction::help:
      std::fputs(usage_text().c_str(), stdout);
      return with_output_checked(0);
    case CommandAction::version:
      std::puts(version_text().c_str());
      return with_output_checked(0);
    case CommandAction::stats:
      return with_output_checked(print_stats(read.command_line));
    case CommandAction::verify:
      return with_output_checked(verify_record(read.command_line));
    case CommandAction::replay: {
      const std::optional<record::GameLine> line = game_to_replay(read.command_line);
      if (!line) return 1;
      record::keep_nowhere();
      replay = &game::replay_module(*line);
      replay_window_title = replay_title(read.command_line.replay_game, *line);
      return run_on_backend(read.command_line, run_replay);
    }
    case CommandAction::play:
      break;
  }
  clock_random::set_pace(read.command_line.pace);
  clock_random::set_random_source(read.command_line.random_source);
  choose_record(read.command_line);
  session_games = read.command_line.session_games;
  experiment = read.command_line.experiment_url;
  return run_on_backend(read.command_line, run_program);
}

}  // namespace program
