// The process entry: reads the command line, then hands the game to the
// start, which runs on the program thread beside the window.
#include <cstdio>
#include <optional>
#include <span>

#include "desktop/window_icon.h"
#include "game/game.h"
#include "game/replay.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/standard_streams.h"
#include "platform/sdl/window_look.h"
#include "program/checked_output.h"
#include "program/command_line.h"
#include "program/stats_command.h"
#include "program/verify_command.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"

namespace {

// Exit code of a refused command line.
constexpr int usage_error = 2;

// The games that --session declares; 0 when it declares none.
int session_games = 0;

// The program thread: the session's declaration goes first, then the game.
// Where no display opens, the start reports it and no game can be played, so
// no session is declared.
void run_program() {
  if (session_games != 0 && platform::start_display()) record::declare_session(session_games);
  lifecycle::program_start(game::module());
}

}  // namespace

int main(int argc, char** argv) {
  platform::sdl::open_missing_standard_streams();
  const std::span<const char* const> arguments(argv + 1, static_cast<size_t>(argc - 1));
  const program::CommandLineRead read = program::read_command_line(arguments);
  if (!read.error.empty()) {
    std::fprintf(stderr, "mind-nudge: %s\n%s\n", read.error.c_str(), program::usage_hint);
    return usage_error;
  }
  switch (read.command_line.action) {
    case program::CommandAction::help:
      std::fputs(program::usage_text().c_str(), stdout);
      return program::with_output_checked(0);
    case program::CommandAction::version:
      std::puts(program::version_text().c_str());
      return program::with_output_checked(0);
    case program::CommandAction::stats:
      return program::with_output_checked(program::print_stats(read.command_line));
    case program::CommandAction::verify:
      return program::with_output_checked(program::verify_record(read.command_line));
    case program::CommandAction::replay:
    case program::CommandAction::play:
      break;
  }
  platform::sdl::window_look() = {
      std::span(desktop::window_icon_pixels,
                static_cast<size_t>(desktop::window_icon_size * desktop::window_icon_size)),
      desktop::window_icon_size, read.command_line.whole_factors};
  if (read.command_line.action == program::CommandAction::replay) {
    const std::optional<record::GameLine> line = program::game_to_replay(read.command_line);
    if (!line) return 1;
    record::keep_nowhere();
    static const lifecycle::GameModule* replay = nullptr;
    replay = &game::replay_module(*line);
    return platform::sdl::run([] { lifecycle::program_start(*replay); });
  }
  clock_random::set_pace(read.command_line.pace);
  clock_random::set_random_source(read.command_line.random_source);
  program::choose_record(read.command_line);
  session_games = read.command_line.session_games;
  return platform::sdl::run(run_program);
}
