#include "program/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "services/record/record_format.h"

namespace program {
namespace {

// One option: its names, and what it does to the command line. `value`
// options take "--name=VALUE" or "--name VALUE".
struct Option {
  std::string_view name;
  std::string_view short_name;  // empty when there is none
  bool takes_value;
  // Applies the option; returns the reason when the value is refused.
  std::string (*apply)(CommandLine& command_line, std::string_view value);
  std::string_view value_name;
  std::string_view help;
};

std::string ask_help(CommandLine& command_line, std::string_view) {
  command_line.action = CommandAction::help;
  return {};
}
std::string ask_version(CommandLine& command_line, std::string_view) {
  if (command_line.action != CommandAction::help) command_line.action = CommandAction::version;
  return {};
}
// --stats, --verify and --replay each read the record instead of playing.
std::string ask_record_action(CommandLine& command_line, CommandAction action) {
  if (command_line.action == CommandAction::help || command_line.action == CommandAction::version)
    return {};
  if (command_line.action != CommandAction::play && command_line.action != action)
    return "only one of --stats, --verify and --replay may be given";
  command_line.action = action;
  return {};
}
std::string ask_stats(CommandLine& command_line, std::string_view) {
  return ask_record_action(command_line, CommandAction::stats);
}
std::string ask_verify(CommandLine& command_line, std::string_view) {
  return ask_record_action(command_line, CommandAction::verify);
}
std::string set_record_file(CommandLine& command_line, std::string_view file) {
  if (file.empty()) return "needs a file name";
  command_line.record = RecordChoice::named_file;
  command_line.record_file = file;
  return {};
}
std::string set_no_record(CommandLine& command_line, std::string_view) {
  command_line.record = RecordChoice::none;
  return {};
}
std::string set_chart_file(CommandLine& command_line, std::string_view file) {
  if (file.empty()) return "needs a file name";
  command_line.chart_file = file;
  return {};
}

std::string ask_whole_factors(CommandLine& command_line, std::string_view) {
  command_line.whole_factors = true;
  return {};
}
// An argument as the one-line error names it: in quotes, with control
// characters written as escapes, so that no argument can break the line or
// send a terminal a control sequence.
std::string quoted(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The walk's pace may be set once.
std::string set_walk_pace(CommandLine& command_line, int pace) {
  if (command_line.pace_given) return "the walk's pace is already set by --pace or --unpaced";
  command_line.pace = pace;
  command_line.pace_given = true;
  return {};
}
std::string ask_unpaced(CommandLine& command_line, std::string_view) {
  return set_walk_pace(command_line, 0);
}
// A count from 1 to `highest`, written with digits only.
std::optional<int> count_up_to(std::string_view value, int highest) {
  unsigned count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, fault] = std::from_chars(value.data(), end, count);
  if (value.empty() || fault != std::errc{} || stop != end || count < 1 ||
      count > static_cast<unsigned>(highest))
    return {};
  return static_cast<int>(count);
}

std::string ask_pace(CommandLine& command_line, std::string_view value) {
  const std::optional<int> pace = count_up_to(value, clock_random::max_pace);
  if (!pace)
    return quoted(value) + " is not a whole number of steps from 1 to " +
           std::to_string(clock_random::max_pace);
  return set_walk_pace(command_line, *pace);
}

std::string declare_session(CommandLine& command_line, std::string_view value) {
  const std::optional<int> games = count_up_to(value, record::longest_session);
  if (!games)
    return quoted(value) + " is not a whole number of games from 1 to " +
           std::to_string(record::longest_session);
  command_line.session_games = *games;
  return {};
}
std::string choose_random_source(CommandLine& command_line, std::string_view value) {
  if (value == "clock") {
    command_line.random_source = clock_random::RandomSource::generator;
  } else if (value == "kernel") {
    command_line.random_source = clock_random::RandomSource::kernel;
  } else {
    return quoted(value) + " is not a random source: say clock or kernel";
  }
  return {};
}

std::string ask_replay(CommandLine& command_line, std::string_view value) {
  int64_t game = 0;
  const char* end = value.data() + value.size();
  const auto [stop, fault] = std::from_chars(value.data(), end, game);
  if (value.empty() || fault != std::errc{} || stop != end || game < 1)
    return quoted(value) + " is not a game's number (a whole number from 1)";
  command_line.replay_game = game;
  return ask_record_action(command_line, CommandAction::replay);
}

constexpr Option options[] = {
    {"help", "h", false, ask_help, "", "print this summary and exit"},
    {"version", "", false, ask_version, "", "print the version and exit"},
    {"whole-factors", "", false, ask_whole_factors, "",
     "in full screen, enlarge by whole factors only"},
    {"pace", "", true, ask_pace, "N", "run the walk at N steps a second (1 to 1000000)"},
    {"unpaced", "", false, ask_unpaced, "", "run the walk as fast as it goes, on the fine clock"},
    {"random", "", true, choose_random_source, "SOURCE",
     "draw each step from clock (the default) or kernel"},
    {"session", "", true, declare_session, "N", "declare the next N games (1 to 1000) one session"},
    {"record", "", true, set_record_file, "FILE", "keep the record of finished games in FILE"},
    {"no-record", "", false, set_no_record, "", "keep no record of this session's games"},
    {"stats", "", false, ask_stats, "", "compare the recorded games with chance, and exit"},
    {"chart", "", true, set_chart_file, "FILE", "with --stats: also draw the record as a PNG"},
    {"verify", "", false, ask_verify, "", "check every recorded game by replaying it, and exit"},
    {"replay", "", true, ask_replay, "N", "show the record's game N again, and exit"},
};

// Options that make no sense together; the reason, or an empty text.
std::string conflict(const CommandLine& command_line, bool record_named, bool record_refused) {
  const CommandAction action = command_line.action;
  if (action == CommandAction::help || action == CommandAction::version) return {};
  if (record_named && record_refused) return "options --record and --no-record cannot go together";
  const bool stats = action == CommandAction::stats;
  const char* reader = stats                             ? "--stats"
                       : action == CommandAction::verify ? "--verify"
                       : action == CommandAction::replay ? "--replay"
                                                         : nullptr;
  if (reader != nullptr && record_refused)
    return std::string("option ") + reader + " reads the record: it cannot go with --no-record";
  if (!stats && reader != nullptr && command_line.pace_given)
    return std::string("option ") + reader +
           " replays at the recorded pace: it cannot go with --pace or --unpaced";
  if (!stats && !command_line.chart_file.empty()) return "option --chart goes with --stats";
  if (reader != nullptr && command_line.session_games != 0)
    return std::string("option --session declares games to play: it cannot go with ") + reader;
  return {};
}

const Option* find_long(std::string_view name) {
  for (const Option& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

const Option* find_short(std::string_view name) {
  for (const Option& option : options)
    if (!option.short_name.empty() && option.short_name == name) return &option;
  return nullptr;
}

}  // namespace

CommandLineRead read_command_line(std::span<const char* const> arguments) {
  CommandLineRead read;
  bool record_named = false, record_refused = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const Option* option = nullptr;
    std::string_view value;
    bool has_value = false;
    if (argument.starts_with("--") && argument.size() > 2) {
      std::string_view name = argument.substr(2);
      if (const size_t equals = name.find('='); equals != std::string_view::npos) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
        has_value = true;
      }
      option = find_long(name);
    } else if (argument.starts_with("-") && argument.size() == 2) {
      option = find_short(argument.substr(1));
    } else {
      read.error = "unexpected argument " + quoted(argument);
      return read;
    }
    if (option == nullptr) {
      read.error = "unknown option " + quoted(argument);
      return read;
    }
    if (option->takes_value && !has_value) {
      if (i + 1 >= arguments.size()) {
        read.error = "option --" + std::string(option->name) + " needs a value";
        return read;
      }
      value = arguments[++i];
    } else if (!option->takes_value && has_value) {
      read.error = "option --" + std::string(option->name) + " takes no value";
      return read;
    }
    if (std::string refused = option->apply(read.command_line, value); !refused.empty()) {
      read.error = "option --" + std::string(option->name) + ": " + refused;
      return read;
    }
    record_named |= option->apply == set_record_file;
    record_refused |= option->apply == set_no_record;
  }
  read.error = conflict(read.command_line, record_named, record_refused);
  return read;
}

std::string usage_text() {
  std::string text =
      "Usage: mind-nudge [OPTION]...\n"
      "The game that tests your psi ability: will the moving line up or down.\n"
      "\n"
      "Options:\n";
  for (const Option& option : options) {
    std::string names =
        option.short_name.empty() ? "      " : "  -" + std::string(option.short_name) + ", ";
    names += "--" + std::string(option.name);
    if (option.takes_value) names += "=" + std::string(option.value_name);
    if (names.size() < 24)
      names.resize(24, ' ');
    else
      names += "  ";
    text += names + std::string(option.help) + "\n";
  }
  text += "\nThe walk runs at " + std::to_string(clock_random::default_pace) +
          " steps a second, with the clock read as the PC's timer\n"
          "kept it, moving on with the walk's steps, unless --pace or --unpaced says\n"
          "otherwise. Paced games can be checked by --verify and shown again by --replay.\n";
  text +=
      "\n"
      "Keys:\n"
      "  U or D, Enter         choose up or down at the '>' prompt\n"
      "  P, Enter              play again at the replay question; anything else quits\n"
      "  Ctrl+Break, Ctrl+C    stop the program (\"*Break*\")\n"
      "  Pause, Ctrl+Num Lock  hold the game until the next key\n"
      "  Alt+Enter             full screen on or off\n"
      "\n"
      "Every finished game is recorded in $XDG_STATE_HOME/mind-nudge/record.csv\n"
      "(~/.local/state/mind-nudge/record.csv when XDG_STATE_HOME is unset).\n"
      "\n"
      "The manual: man 6 mind-nudge\n";
  return text;
}

std::string version_text() {
  return std::string("mind-nudge ") + MIND_NUDGE_VERSION;
}

}  // namespace program
