#pragma once
// The program's command line: read before anything opens, so a wrong option
// is refused without a window.

#include <cstdint>
#include <span>
#include <string>

#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"

namespace program {

// What the command line asks the process to do.
enum class CommandAction {
  play,     // open the window and play
  help,     // print the usage summary
  version,  // print the name and version
  stats,    // print the summary of the record (and draw its chart)
  verify,   // replay every recorded game and check that it ends as recorded
  replay,   // show the record's game replay_game again in the window
};

// Where the finished games are recorded.
enum class RecordChoice {
  default_file,  // the default place
  named_file,    // the file in record_file
  none,          // nowhere
};

struct CommandLine {
  CommandAction action = CommandAction::play;
  bool whole_factors = false;             // the picture grows by whole factors only
  int pace = clock_random::default_pace;  // steps of the walk a second; 0: unpaced
  RecordChoice record = RecordChoice::default_file;
  std::string record_file;     // --record's file
  std::string chart_file;      // --chart's file; empty when no chart is asked for
  int session_games = 0;       // --session's declared games; 0 when none are declared
  std::string experiment_url;  // --experiment's server; empty when the games stay local
  // --random's source, for undeclared play (a session's games draw from seeds).
  clock_random::RandomSource random_source = clock_random::RandomSource::generator;
  bool random_given = false;  // --random was given
  int64_t replay_game = 0;    // --replay's game, from 1 in the record's order
};

// The command line read, or the one-line reason it was refused.
struct CommandLineRead {
  CommandLine command_line;
  std::string error;  // empty when the arguments were understood
};

// Reads the arguments after the program's name.
CommandLineRead read_command_line(std::span<const char* const> arguments);

// The usage summary of --help: every option, the keys, where the manual is.
std::string usage_text();
// "mind-nudge VERSION".
std::string version_text();
// The hint printed after a refused command line.
inline constexpr const char* usage_hint = "Try 'mind-nudge --help' for more information.";

}  // namespace program
