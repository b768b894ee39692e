/*
 * Turns the program's arguments into a CommandLine or a one-line error, and builds the texts of
 * --help and --version. One table of options drives both: read_command_line finds each argument's
 * row, checks its value and its clash with earlier options, and calls the row's function, which
 * stores the value or refuses it. Whether the options suit the action is checked only after the
 * last argument, because the option that asks for the action may come last. The rules between two
 * settings that the table cannot express follow at the end.
 */
#include "program/command_line.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "services/record/record_format.h"

namespace program {
namespace {

// A set of actions: those an option makes sense with.
class Actions {
 public:
  constexpr Actions() = default;
  constexpr Actions(std::initializer_list<CommandAction> actions) {
    for (const CommandAction action : actions) bits_ |= bit(action);
  }
  constexpr bool has(CommandAction action) const { return (bits_ & bit(action)) != 0; }

 private:
  // Each action is one bit at the position of its enum value, so a value of 3 gives 8. The values
  // have to stay below the number of bits in an unsigned. All of it is constexpr because the
  // option table is.
  static constexpr unsigned bit(CommandAction action) {
    return 1u << static_cast<unsigned>(action);
  }
  unsigned bits_ = 0;
};

constexpr CommandAction play = CommandAction::play;
constexpr CommandAction stats = CommandAction::stats;
constexpr CommandAction verify = CommandAction::verify;
constexpr CommandAction replay = CommandAction::replay;

// What this build's --help and refusals say where the systems differ: where
// the program's files are, where its manual is, the game controller only
// where it plays, and --chart only where the program draws charts (the
// Windows program has no drawing library and no controllers).
#ifdef _WIN32
constexpr bool draws_charts = false;
constexpr const char* record_place = "%LOCALAPPDATA%\\mind-nudge\\record.csv";
constexpr const char* settings_place = "%APPDATA%\\mind-nudge\\settings.ini";
constexpr const char* manual_place = "README.txt, beside the program";
constexpr bool gamepads = false;
#else
constexpr bool draws_charts = true;
constexpr const char* record_place =
    "$XDG_STATE_HOME/mind-nudge/record.csv\n"
    "(~/.local/state/mind-nudge/record.csv when XDG_STATE_HOME is unset)";
constexpr const char* settings_place =
    "$XDG_CONFIG_HOME/mind-nudge/settings.ini\n"
    "(~/.config/mind-nudge/settings.ini when XDG_CONFIG_HOME is unset)";
constexpr const char* manual_place = "man 6 mind-nudge";
constexpr bool gamepads = true;
#endif

// One option, a row of the table below; a row leaves out the fields that
// do not apply to it.
struct Option {
  // The table holds the name without its dashes: find_option strips them from the argument before
  // it compares, and option_text puts them back for messages.
  std::string_view name = {};        // "--name", "--name=VALUE" or "--name VALUE"
  // Also held without its dash, and one character long, since find_option compares it with what
  // follows the dash of a two-character argument.
  std::string_view short_name = {};  // "-n"; empty when there is none
  // Decides as well whether read_command_line demands a value or refuses one, and stands after the
  // "=" in --help.
  std::string_view value_name = {};  // empty when the option takes no value
  // The action the option asks for; none for an option that only sets.
  std::optional<CommandAction> asks = {};
  // Left out, the set is empty and combination_fault refuses the option with every action, so a
  // row has to name at least one.
  Actions goes_with = {};  // the actions it makes sense with
  // What the option sets: at most one option of a setting may be given.
  std::string_view setting = {};
  // Applies the value (or the option); returns the reason when the value is
  // refused. None for an option that only asks for its action.
  std::string (*apply)(CommandLine& command_line, std::string_view value) = nullptr;
  std::string_view help = {};  // its line of --help
  // Why this build lacks the option; empty when it has it. Such an option
  // is left out of --help and refused.
  std::string_view missing = {};
};

// An argument as the one-line error names it: in quotes, with control
// characters written as escapes, so that no argument can break the line or
// send a terminal a control sequence.
std::string quoted(std::string_view text) {
  // The byte is taken as unsigned, so that the bytes of UTF-8 letters, from 0x80 up, do not count
  // as below 0x20 where char is signed; they pass unchanged. An escape byte, 0x1b, becomes \x1b:
  // its high half 1 and its low half 11 pick the digits 1 and b.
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

std::string set_whole_factors(CommandLine& command_line, std::string_view) {
  command_line.whole_factors = true;
  return {};
}
std::string set_unpaced(CommandLine& command_line, std::string_view) {
  // Zero stands for no pace at all. It cannot be mistaken for a pace that was given, since
  // set_pace accepts nothing below 1.
  command_line.pace = 0;
  return {};
}
// A count from 1 to `highest`, written with digits only.
std::optional<int> count_up_to(std::string_view value, int highest) {
  // Parsing into an unsigned makes from_chars refuse a minus sign; it takes no plus sign or
  // leading blank either. "12x" stops at the x, short of `end`, and is refused; a number too large
  // for the type sets `fault`; "007" is accepted as 7. The cast at the end loses nothing, as the
  // count is at most `highest`.
  unsigned count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, fault] = std::from_chars(value.data(), end, count);
  if (value.empty() || fault != std::errc{} || stop != end || count < 1 ||
      count > static_cast<unsigned>(highest))
    return {};
  return static_cast<int>(count);
}
std::string set_pace(CommandLine& command_line, std::string_view value) {
  // The refusal takes its limit from the constant, but the --help line in the table spells the
  // range out, so the two have to be changed together.
  const std::optional<int> pace = count_up_to(value, clock_random::max_pace);
  if (!pace)
    return quoted(value) + " is not a whole number of steps from 1 to " +
           std::to_string(clock_random::max_pace);
  command_line.pace = *pace;
  return {};
}
std::string declare_session(CommandLine& command_line, std::string_view value) {
  // An accepted count is at least 1, which lets read_command_line take 0 as "no session declared".
  // The range is spelled out in the option's --help line too.
  const std::optional<int> games = count_up_to(value, record::longest_session);
  if (!games)
    return quoted(value) + " is not a whole number of games from 1 to " +
           std::to_string(record::longest_session);
  command_line.session_games = *games;
  return {};
}
// http:// or https://, a host, and no blank or control character.
std::string set_experiment(CommandLine& command_line, std::string_view value) {
  // The length of the scheme's prefix, which is also the position where the host starts. Only
  // lower-case schemes match.
  const size_t scheme = value.starts_with("http://")    ? 7
                        : value.starts_with("https://") ? 8
                                                        : std::string_view::npos;
  // The cast keeps bytes from 0x80 up out of the test; as negative chars they would count as below
  // a blank.
  const bool plain = std::none_of(value.begin(), value.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  if (scheme == std::string_view::npos || value.size() == scheme || value[scheme] == '/' || !plain)
    return quoted(value) + " is not an http:// or https:// address";
  command_line.experiment_url = value;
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
  // Records that the source was chosen and not just the default, so that --session is refused only
  // beside a --random=clock the player wrote.
  command_line.random_given = true;
  return {};
}
std::string set_replay_game(CommandLine& command_line, std::string_view value) {
  // Being signed, the number may parse as negative; the test for less than 1 then refuses it,
  // along with 0. Whether the record holds such a game is not checked here.
  int64_t game = 0;
  const char* end = value.data() + value.size();
  const auto [stop, fault] = std::from_chars(value.data(), end, game);
  if (value.empty() || fault != std::errc{} || stop != end || game < 1)
    return quoted(value) + " is not a game's number (a whole number from 1)";
  command_line.replay_game = game;
  return {};
}
std::string set_record_file(CommandLine& command_line, std::string_view file) {
  // Reached by "--record=" or by an empty argument after --record. The caller puts the option's
  // name in front: "option --record: needs a file name".
  if (file.empty()) return "needs a file name";
  command_line.record = RecordChoice::named_file;
  command_line.record_file = file;
  return {};
}
std::string set_no_record(CommandLine& command_line, std::string_view) {
  // Shares the setting "record" with --record, so at most one of the two functions runs and
  // neither overwrites the other's choice.
  command_line.record = RecordChoice::none;
  return {};
}
std::string set_chart_file(CommandLine& command_line, std::string_view file) {
  if (file.empty()) return "needs a file name";
  command_line.chart_file = file;
  return {};
}

// Every option. The rules read from it: an option asking for an action
// stands only beside options that go with that action (--help and
// --version with none), every other option needs an action it goes with
// (playing when none is asked for), and two options of one setting never go
// together.
constexpr Option options[] = {
    {.name = "help",
     .short_name = "h",
     .asks = CommandAction::help,
     .goes_with = {CommandAction::help},
     .setting = "action",
     .help = "print this summary and exit"},
    {.name = "version",
     .asks = CommandAction::version,
     .goes_with = {CommandAction::version},
     .setting = "action",
     .help = "print the version and exit"},
    {.name = "whole-factors",
     .goes_with = {play},
     .setting = "whole-factors",
     .apply = set_whole_factors,
     .help = "enlarge the picture by whole factors only"},
    {.name = "pace",
     .value_name = "N",
     .goes_with = {play},
     .setting = "pace",
     .apply = set_pace,
     .help = "run the walk at N steps a second (1 to 1000000)"},
    {.name = "unpaced",
     .goes_with = {play},
     .setting = "pace",
     .apply = set_unpaced,
     .help = "run the walk as fast as it goes, on the fine clock"},
    {.name = "random",
     .value_name = "SOURCE",
     .goes_with = {play},
     .setting = "random",
     .apply = choose_random_source,
     .help = "draw each step from clock (the default) or kernel"},
    {.name = "session",
     .value_name = "N",
     .goes_with = {play},
     .setting = "session",
     .apply = declare_session,
     .help = "declare the next N games (1 to 1000) one session: a result"},
    {.name = "experiment",
     .value_name = "URL",
     .goes_with = {play},
     .setting = "experiment",
     .apply = set_experiment,
     .help = "play the session's games in the shared experiment at URL (mind-nudge-server)"},
    {.name = "record",
     .value_name = "FILE",
     .goes_with = {play, stats, verify, replay},
     .setting = "record",
     .apply = set_record_file,
     .help = "keep the record of finished games in FILE"},
    {.name = "no-record",
     .goes_with = {play},
     .setting = "record",
     .apply = set_no_record,
     .help = "keep no record of this session's games"},
    {.name = "stats",
     .asks = stats,
     .goes_with = {stats},
     .setting = "action",
     .help = "compare the recorded games with chance, and exit"},
    {.name = "chart",
     .value_name = "FILE",
     .goes_with = {stats},
     .setting = "chart",
     .apply = set_chart_file,
     .help = "with --stats: also draw the record as a PNG",
     .missing = draws_charts ? "" : "this build draws no charts (the Linux build does)"},
    {.name = "verify",
     .asks = verify,
     .goes_with = {verify},
     .setting = "action",
     .help = "check every recorded game by replaying it, and exit"},
    {.name = "replay",
     .value_name = "N",
     .asks = replay,
     .goes_with = {replay},
     .setting = "action",
     .apply = set_replay_game,
     .help = "show the record's game N again, and exit"},
};

std::string option_text(const Option& option) {
  return "--" + std::string(option.name);
}

// Finds the row for an argument, or null when there is none. `value` and `has_value` are set only
// when the argument holds an "=", so "--record=" (an empty value) differs from "--record" (the
// value comes next). The value is a view into the argument, and the pointer leads into the one
// table, so equal pointers mean the same option.
const Option* find_option(std::string_view argument, std::string_view& value, bool& has_value) {
  if (argument.starts_with("--")) {
    std::string_view name = argument.substr(2);
    if (const size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    // The name has to match in full; abbreviations are unknown options.
    for (const Option& option : options)
      if (option.name == name) return &option;
  } else if (argument.size() == 2) {
    // A short option is exactly two characters, so neither joined letters nor an attached value is
    // recognised.
    for (const Option& option : options)
      if (!option.short_name.empty() && option.short_name == argument.substr(1)) return &option;
  }
  return nullptr;
}

// The options that ask for the actions `option` goes with, for its refusal.
std::string askers(const Option& option) {
  // For --chart, which goes with stats alone, this gives "--stats"; several would be joined by
  // "or". No option asks for play, so an option that goes with play alone would give an empty
  // text.
  std::string names;
  for (const Option& asker : options) {
    if (!asker.asks || !option.goes_with.has(*asker.asks)) continue;
    if (!names.empty()) names += " or ";
    names += option_text(asker);
  }
  return names;
}

// The first option given that goes with none of the others, as a refusal.
std::string combination_fault(const std::vector<const Option*>& given, CommandAction action) {
  // At most one option can be the asker: those that ask for an action share the setting "action",
  // and read_command_line has already refused a second one.
  const Option* asker = nullptr;
  for (const Option* option : given)
    if (option->asks) asker = option;
  for (const Option* option : given) {
    if (option->goes_with.has(action)) continue;
    // No option asked for an action, so the refusal names the ones that would make this option
    // valid.
    if (asker == nullptr) return "option " + option_text(*option) + " goes with " + askers(*option);
    // The two are named in the order they were typed: "--pace=9 --stats" gives "options --pace and
    // --stats cannot go together". Each option stands in `given` once, so the positions are
    // unambiguous, and the asker goes with its own action, so it is never paired with itself.
    const bool asker_first = std::find(given.begin(), given.end(), asker) <
                             std::find(given.begin(), given.end(), option);
    const Option* first = asker_first ? asker : option;
    const Option* second = asker_first ? option : asker;
    return "options " + option_text(*first) + " and " + option_text(*second) +
           " cannot go together";
  }
  return {};
}

}  // namespace

// Expects the arguments without the program's name, which would be refused as an unexpected
// argument. The first fault ends the reading; the command line is then only partly filled, so a
// caller has to look at `error` before using it.
CommandLineRead read_command_line(std::span<const char* const> arguments) {
  CommandLineRead read;
  std::vector<const Option*> given;
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // The first "--" ends the options. Whatever follows, a second "--" included, is an unexpected
    // argument.
    if (argument == "--" && !options_ended) {
      options_ended = true;
      continue;
    }
    // A lone "-" and an empty argument count as plain arguments, not as options.
    if (options_ended || !argument.starts_with("-") || argument == "-") {
      read.error = "unexpected argument " + quoted(argument) + ": the game takes none";
      return read;
    }
    std::string_view value;
    bool has_value = false;
    const Option* option = find_option(argument, value, has_value);
    if (option == nullptr) {
      read.error = "unknown option " + quoted(argument);
      return read;
    }
    const std::string name = option_text(*option);
    // Comes before the checks of the value, so that the player learns that this build lacks the
    // option instead of being asked for a value first.
    if (!option->missing.empty()) {
      read.error = "option " + name + ": " + std::string(option->missing);
      return read;
    }
    const bool takes_value = !option->value_name.empty();
    if (takes_value && !has_value) {
      if (i + 1 >= arguments.size()) {
        read.error = "option " + name + " needs a value";
        return read;
      }
      // The next argument is taken as it stands, even when it starts with a dash: "--record
      // --stats" names a file called "--stats". Moving `i` on keeps it from being read as an
      // option.
      value = arguments[++i];
    } else if (!takes_value && has_value) {
      read.error = "option " + name + " takes no value";
      return read;
    }
    // Done before the option is stored or applied, so a clashing option changes nothing. "--pace=5
    // --unpaced" clashes through the shared setting "pace", and "--pace=5 --pace=6" is the same
    // row twice. Rows that left out their setting would clash with each other, so each row needs
    // one.
    for (const Option* earlier : given) {
      if (earlier->setting != option->setting) continue;
      read.error = earlier == option ? "option " + name + " is given twice"
                                     : "options " + option_text(*earlier) + " and " + name +
                                           " cannot go together";
      return read;
    }
    given.push_back(option);
    if (option->asks) read.command_line.action = *option->asks;
    // An option such as --stats only asks for its action and has nothing to store; --replay does
    // both.
    if (option->apply == nullptr) continue;
    if (std::string refused = option->apply(read.command_line, value); !refused.empty()) {
      read.error = "option " + name + ": " + refused;
      return read;
    }
  }
  // Overwrites nothing, as each fault inside the loop has already returned. The two checks below
  // run only while `error` is still empty, so the first fault found is the one reported.
  read.error = combination_fault(given, read.command_line.action);
  const CommandLine& line = read.command_line;
  if (read.error.empty() && !line.experiment_url.empty() && line.session_games == 0)
    read.error =
        "option --experiment goes with --session=N: the shared experiment's games are a "
        "declared session's";
  if (read.error.empty() && line.session_games != 0 && line.random_given &&
      line.random_source == clock_random::RandomSource::generator)
    read.error =
        "options --session and --random=clock cannot go together: a session's games draw from "
        "the kernel's random bytes, which the player cannot steer";
  return read;
}

std::string usage_text() {
  std::string text =
      "Usage: mind-nudge [OPTION]...\n"
      "The game that tests your psi ability: will the moving line up or down.\n"
      "\n"
      "Options:\n";
  for (const Option& option : options) {
    if (!option.missing.empty()) continue;
    // Both forms are six characters wide, so the long names line up whether or not there is a
    // short one.
    std::string names =
        option.short_name.empty() ? "      " : "  -" + std::string(option.short_name) + ", ";
    names += option_text(option);
    if (!option.value_name.empty()) names += "=" + std::string(option.value_name);
    // The help texts start in column 24: "      --experiment=URL" is 22 characters long and gets
    // two blanks. A name of 24 or more would be cut by resize, so it is kept whole and followed by
    // two blanks.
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
      "  P, Enter              play again at the replay question; any other answer,\n"
      "                        Enter alone too, quits\n"
      "  Ctrl+Break            stop the program (\"*Break*\"); Ctrl+C does so at a\n"
      "                        prompt, and in the terminal that started the game\n"
      "  Pause, Ctrl+Num Lock  hold the game until the next key\n"
      "  Alt+Enter             full screen on or off\n"
      "  F2                    the bell off or on\n"
      "  F3                    whole factors on or off\n"
      "\n"
      "Keys typed ahead wait for the next question, as on the PC. Space skips the\n"
      "title and does no harm; a letter typed there starts the answer at '>', and\n"
      "Enter there answers it (up). Enter pressed while the line moves answers the\n"
      "replay question, and the program ends.\n";
  if (gamepads)
    text +=
        "\n"
        "A game controller: the d-pad or the left stick up and down type U and D,\n"
        "A (Cross) is Enter, B (Circle) Backspace, Start the hold, and Start while\n"
        "Back is held Ctrl+Break.\n";
  // The places come from the constants chosen for the system at the top, so the text fits the
  // build it is in. Starting from a std::string is needed because two plain character pointers
  // cannot be added.
  text += "\nEvery finished game is recorded in " + std::string(record_place) +
          ".\nThe window's size, full screen, whole factors and bell are kept in\n" +
          settings_place + ".\n\nThe manual: " + manual_place + "\n";
  return text;
}

std::string version_text() {
  // The macro has to expand to text that a std::string can append, such as a quoted literal; a
  // bare number would not compile.
  return std::string("mind-nudge ") + MIND_NUDGE_VERSION;
}

}  // namespace program
