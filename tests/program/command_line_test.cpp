// The command line: what each argument asks for, the one-line reason for
// every refusal, and its options over the kept window settings.

#include "program/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "program/window_settings.h"

namespace {

using program::CommandAction;

// Takes the arguments without the program's name, so an empty list is a start with no arguments.
// The vector is passed by value so that a test can write a braced list straight into the call.
program::CommandLineRead read(std::vector<const char*> arguments) {
  return program::read_command_line(arguments);
}

// The Windows program draws no charts: its command line refuses --chart
// alone (CommandLine.UsageAndRefusalsAreThisBuilds), so the other tests
// leave out the arguments that name it there.
#ifdef _WIN32
constexpr bool draws_charts = false;
#else
constexpr bool draws_charts = true;
#endif
// Where charts are drawn every row passes. Elsewhere one argument beginning with --chart is enough
// to leave the row out, whether its value follows an equals sign or stands as the next argument.
bool in_this_build(const std::vector<const char*>& arguments) {
  return draws_charts || std::none_of(arguments.begin(), arguments.end(), [](const char* argument) {
           return std::string_view(argument).starts_with("--chart");
         });
}

// The error is compared as well as the action, since play is also what an empty command line gives
// and the action alone would not show that an argument had been refused.
TEST(CommandLine, ActionsFromTheArguments) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
  };
  const Case cases[] = {
      {{}, CommandAction::play},
      {{"--help"}, CommandAction::help},
      {{"-h"}, CommandAction::help},
      {{"--version"}, CommandAction::version},
      {{"--stats"}, CommandAction::stats},
      // "--" ends the options; with nothing after it, the game plays.
      {{"--"}, CommandAction::play},
      {{"--pace=5", "--"}, CommandAction::play},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, c.action);
  }
}

// The option is a plain switch: off unless given, and it leaves the action at play. A value is
// refused rather than ignored, so --whole-factors=2 cannot pass for a request for a factor of 2.
TEST(CommandLine, WholeFactorsIsAskedForByItsOption) {
  EXPECT_FALSE(read({}).command_line.whole_factors);
  const program::CommandLineRead asked = read({"--whole-factors"});
  EXPECT_EQ(asked.error, "");
  EXPECT_EQ(asked.command_line.action, CommandAction::play);
  EXPECT_TRUE(asked.command_line.whole_factors);
  EXPECT_EQ(read({"--whole-factors=2"}).error, "option --whole-factors takes no value");
  EXPECT_NE(program::usage_text().find("--whole-factors"), std::string::npos);
}

// Short options are not bundled, so -hv is one unknown option and not -h followed by another, and
// long names need exactly two dashes. A lone - counts as an argument, not an option. After --
// nothing is an option any more, so even --help or a second -- is refused as an argument. Asking
// for help does not stop the reading: the stray word after -h is still reported.
TEST(CommandLine, RefusalsNameTheArgument) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      // Everything that begins with "-" and names no option is an unknown
      // option, however it is written.
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hv"}, "unknown option '-hv'"},
      {{"-help"}, "unknown option '-help'"},
      {{"---help"}, "unknown option '---help'"},
      {{"--=5"}, "unknown option '--=5'"},
      // The game takes no arguments: not before "--", not after it.
      {{"play"}, "unexpected argument 'play': the game takes none"},
      {{"-"}, "unexpected argument '-': the game takes none"},
      {{"--", "--help"}, "unexpected argument '--help': the game takes none"},
      {{"--", "--"}, "unexpected argument '--': the game takes none"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"-h", "stray"}, "unexpected argument 'stray': the game takes none"},
      // Control characters are shown as escapes: the error stays one line.
      {{"two\nlines"}, "unexpected argument 'two\\nlines': the game takes none"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
      {{"--pace=\t9"}, "option --pace: '\\t9' is not a whole number of steps from 1 to 1000000"},
  };
  // Only the error is compared, character for character, so the quoting and the escapes are part
  // of what is checked.
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
}

// One rule for options that make no sense together: an option asking for an
// action stands only beside the options that go with it, --help and
// --version beside none; an option for another action needs that action;
// two options setting one thing never go together.
TEST(CommandLine, SenselessCombinationsAreRefusedByOneRule) {
  // The message names the two options in the order they were given, which is why --pace with
  // --unpaced appears both ways round. -h is reported under its long name and counts as the same
  // option, so -h with --help is a repeat and not a conflict. A repeat is refused whatever the
  // values are and however they are attached, as with --record=a followed by --record b.
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--help", "--version"}, "options --help and --version cannot go together"},
      {{"--version", "-h"}, "options --version and --help cannot go together"},
      {{"--stats", "--help"}, "options --stats and --help cannot go together"},
      {{"--help", "--pace=5"}, "options --help and --pace cannot go together"},
      {{"--no-record", "--version"}, "options --no-record and --version cannot go together"},
      {{"--stats", "--pace=5"}, "options --stats and --pace cannot go together"},
      {{"--unpaced", "--stats"}, "options --unpaced and --stats cannot go together"},
      {{"--stats", "--whole-factors"}, "options --stats and --whole-factors cannot go together"},
      {{"--stats", "--no-record"}, "options --stats and --no-record cannot go together"},
      {{"--chart=c.png"}, "option --chart goes with --stats"},
      {{"--chart=c.png", "--pace=5"}, "option --chart goes with --stats"},
      {{"--unpaced", "--pace=5"}, "options --unpaced and --pace cannot go together"},
      {{"--pace=5", "--unpaced"}, "options --pace and --unpaced cannot go together"},
      {{"--record=r", "--no-record"}, "options --record and --no-record cannot go together"},
      {{"--pace=5", "--pace=6"}, "option --pace is given twice"},
      {{"--record=a", "--record", "b"}, "option --record is given twice"},
      {{"--stats", "--stats"}, "option --stats is given twice"},
      {{"-h", "--help"}, "option --help is given twice"},
  };
  for (const Case& c : cases) {
    if (in_this_build(c.arguments)) {
      // Printing the first argument relies on every row having one; an empty row in this table
      // would read past the end of its vector.
      EXPECT_EQ(read(c.arguments).error, c.error) << c.arguments[0];
    }
  }
}

// The texts are matched with their line breaks and padding, so rewrapping the usage text or moving
// its second column fails here even when the words stay the same.
TEST(CommandLine, UsageListsEveryOptionTheKeysAndTheManual) {
  const std::string usage = program::usage_text();
  for (const char* text : {"--help", "--version", "Ctrl+Break", "Alt+Enter", "F2", "F3",
                           "The manual: ", "Keys typed ahead wait for the next question",
                           "P, Enter              play again at the replay question; any other "
                           "answer,\n                        Enter alone too, quits"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  // Ctrl+C in the window stops the program only at a prompt.
  EXPECT_EQ(usage.find("Ctrl+Break, Ctrl+C"), std::string::npos);
  EXPECT_NE(usage.find("Ctrl+C does so at a\n                        prompt"), std::string::npos);
  // Only the start of the version is fixed, so a release within major version 1 needs no change
  // here.
  EXPECT_TRUE(program::version_text().starts_with("mind-nudge 1."));
}

// A pace of 0 is how --unpaced is stored. It cannot be asked for as a number, since --pace=0 is
// refused, so 0 has just this one meaning. The value may follow an equals sign or be the next
// argument.
TEST(CommandLine, WalkPaceFromTheArguments) {
  struct Case {
    std::vector<const char*> arguments;
    int pace;
  };
  const Case cases[] = {
      {{}, clock_random::default_pace},
      {{"--unpaced"}, 0},
      {{"--pace=1"}, 1},
      {{"--pace", "5000"}, 5000},
      {{"--pace=1000000"}, 1'000'000},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.pace, c.pace);
    EXPECT_EQ(result.command_line.action, CommandAction::play);
  }
}

TEST(CommandLine, RefusedPaces) {
  // The tail shared by the refusals opens with the quote that closes the refused value, so each
  // row adds only the start of the message and the value itself.
  const std::string not_a_pace = "' is not a whole number of steps from 1 to 1000000";
  struct Case {
    std::vector<const char*> arguments;
    // A std::string here, not a const char* as in the tables of fixed messages, because the rows
    // join their text at run time and the result needs an owner.
    std::string error;
  };
  // The whole value must be digits. A leading plus sign or space is refused although the C
  // library's number functions take both, and so is anything left after the digits, as in 12abc or
  // 1e4. The twenty-digit value must be refused too, not wrapped into the range. An empty value
  // after the equals sign is reported as a bad number, while --pace as the last argument is
  // reported as lacking its value.
  const Case cases[] = {
      {{"--pace=0"}, "option --pace: '0" + not_a_pace},
      {{"--pace=-5"}, "option --pace: '-5" + not_a_pace},
      {{"--pace=+5"}, "option --pace: '+5" + not_a_pace},
      {{"--pace=1000001"}, "option --pace: '1000001" + not_a_pace},
      {{"--pace=99999999999999999999"}, "option --pace: '99999999999999999999" + not_a_pace},
      {{"--pace=12abc"}, "option --pace: '12abc" + not_a_pace},
      {{"--pace=1e4"}, "option --pace: '1e4" + not_a_pace},
      {{"--pace="}, "option --pace: '" + not_a_pace},
      {{"--pace= 9"}, "option --pace: ' 9" + not_a_pace},
      {{"--pace"}, "option --pace needs a value"},
      {{"--unpaced=yes"}, "option --unpaced takes no value"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
}

TEST(CommandLine, UsageListsThePaceOptionsAndTheDefault) {
  const std::string usage = program::usage_text();
  // The rate is spelled out here, while WalkPaceFromTheArguments compares with the default_pace
  // constant. Changing the default therefore needs this text changed as well.
  for (const char* text : {"--pace=N", "--unpaced", "runs at 9000 steps a second"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

using program::RecordChoice;

// The record's file name is filled only for named_file and is empty for the other two choices, so
// the choice has to be looked at before the name. The last row gives --chart before --stats and is
// accepted, so whether --chart has its --stats can be decided only after all the arguments are
// read.
TEST(CommandLine, RecordOptions) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    RecordChoice record;
    const char* record_file;
    const char* chart_file;
  };
  const Case cases[] = {
      {{}, CommandAction::play, RecordChoice::default_file, "", ""},
      {{"--record=games.csv"}, CommandAction::play, RecordChoice::named_file, "games.csv", ""},
      {{"--record", "a b.csv"}, CommandAction::play, RecordChoice::named_file, "a b.csv", ""},
      {{"--no-record"}, CommandAction::play, RecordChoice::none, "", ""},
      {{"--stats"}, CommandAction::stats, RecordChoice::default_file, "", ""},
      {{"--chart=c.png", "--stats", "--record=r"},
       CommandAction::stats,
       RecordChoice::named_file,
       "r",
       "c.png"},
  };
  for (const Case& c : cases) {
    // The row is skipped before it is read, as a build without charts would refuse it and every
    // comparison below would fail.
    if (!in_this_build(c.arguments)) continue;
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, c.action);
    EXPECT_EQ(result.command_line.record, c.record);
    EXPECT_EQ(result.command_line.record_file, c.record_file);
    EXPECT_EQ(result.command_line.chart_file, c.chart_file);
  }
}

// Two different slips get two messages: --record= has a value, but an empty one, which names no
// file; --record at the end has no value at all.
TEST(CommandLine, RecordOptionsRefused) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--record="}, "option --record: needs a file name"},
      {{"--record"}, "option --record needs a value"},
      {{"--no-record=yes"}, "option --no-record takes no value"},
      {{"--stats", "--chart="}, "option --chart: needs a file name"},
  };
  for (const Case& c : cases) {
    if (in_this_build(c.arguments)) {
      EXPECT_EQ(read(c.arguments).error, c.error);
    }
  }
  const std::string usage = program::usage_text();
  for (const char* text : {"--record=FILE", "--no-record", "--stats"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

// --help lists what this build does and where it keeps its files; the
// Windows program refuses --chart before it reads the record.
TEST(CommandLine, UsageAndRefusalsAreThisBuilds) {
  // The paths are matched with their variables unexpanded, so the help text reads the same for
  // every user and does not show the directories of the one who runs it.
  const std::string usage = program::usage_text();
#ifdef _WIN32
  for (const char* text :
       {"%LOCALAPPDATA%\\mind-nudge\\record.csv", "%APPDATA%\\mind-nudge\\settings.ini",
        "The manual: README.txt, beside the program"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  // The usage text of this build must also leave out what it does not offer, so a text shared by
  // both builds would fail one half of this test.
  for (const char* text : {"--chart", "man 6", "XDG_", "game controller"})
    EXPECT_EQ(usage.find(text), std::string::npos) << text;
  // The build's refusal comes before the other checks: --chart without --stats, and --chart
  // without a value, get this message and not the ones the other build gives. The first element
  // spells out its type because nested braces alone give the loop no element type to deduce.
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--stats", "--chart=c.png"}, {"--chart=c.png"}, {"--chart"}})
    EXPECT_EQ(read(arguments).error,
              "option --chart: this build draws no charts (the Linux build does)");
#else
  for (const char* text :
       {"--chart=FILE", "~/.local/state/mind-nudge/record.csv",
        "$XDG_CONFIG_HOME/mind-nudge/settings.ini", "The manual: man 6 mind-nudge",
        "A game controller: the d-pad or the left stick"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
#endif
}

}  // namespace

namespace {

using clock_random::RandomSource;

// 0 games means that no session was declared. The word clock selects the generator, which is also
// the source when nothing is said. A session alone leaves the source at generator here; kernel is
// stored only when it is named.
TEST(CommandLine, SessionAndRandomSource) {
  struct Case {
    std::vector<const char*> arguments;
    int session_games;
    RandomSource source;
  };
  const Case cases[] = {
      {{}, 0, RandomSource::generator},
      {{"--session=10"}, 10, RandomSource::generator},
      {{"--session", "1"}, 1, RandomSource::generator},
      {{"--session=1000", "--random=kernel"}, 1000, RandomSource::kernel},
      {{"--random", "clock"}, 0, RandomSource::generator},
      {{"--random=kernel", "--unpaced", "--session=3", "--no-record"}, 3, RandomSource::kernel},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, CommandAction::play);
    EXPECT_EQ(result.command_line.session_games, c.session_games);
    EXPECT_EQ(result.command_line.random_source, c.source);
  }
}

// The address is kept as typed, with its closing slash if it had one, so whoever appends a path to
// it must expect both forms. The session may come before or after it on the command line.
TEST(CommandLine, TheSharedExperimentsServerGoesWithASession) {
  const program::CommandLineRead read_in =
      read({"--session=10", "--experiment=https://psi.example.org/"});
  EXPECT_EQ(read_in.error, "");
  EXPECT_EQ(read_in.command_line.experiment_url, "https://psi.example.org/");
  EXPECT_EQ(
      read({"--experiment", "http://127.0.0.1:8090", "--session=1"}).command_line.experiment_url,
      "http://127.0.0.1:8090");
  const std::string not_address = "' is not an http:// or https:// address";
  const std::pair<std::vector<const char*>, std::string> refused[] = {
      {{"--experiment=http://127.0.0.1:8090"},
       "option --experiment goes with --session=N: the shared experiment's games are a declared "
       "session's"},
      {{"--session=1", "--experiment=ftp://example.org"},
       "option --experiment: 'ftp://example.org" + not_address},
      {{"--session=1", "--experiment=http://"}, "option --experiment: 'http://" + not_address},
      {{"--session=1", "--experiment=http:///path"},
       "option --experiment: 'http:///path" + not_address},
      {{"--session=1", "--experiment=http://a b"},
       "option --experiment: 'http://a b" + not_address},
      {{"--session=1", "--experiment=http://a\nb"},
       "option --experiment: 'http://a\\nb" + not_address},
      {{"--stats", "--experiment=http://a"}, "options --stats and --experiment cannot go together"},
  };
  for (const auto& [arguments, error] : refused) EXPECT_EQ(read(arguments).error, error);
  EXPECT_NE(program::usage_text().find("--experiment=URL"), std::string::npos);
}

// 4294967306 is 2^32 + 10: cut to 32 bits it would become 10 and be taken as a session of ten
// games, so the range has to be checked before the number is narrowed. The names of the sources
// are matched exactly, so Kernel with a capital is refused.
TEST(CommandLine, SessionAndRandomSourceRefused) {
  const std::string not_games = "' is not a whole number of games from 1 to 1000";
  const std::string not_source = "' is not a random source: say clock or kernel";
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
  // The refusal of --session with --random=clock names the session first whichever way round they
  // are given. It cannot be decided from the stored source alone, because a session without
  // --random holds the generator too; the reader must know that clock was actually typed.
  const Case cases[] = {
      {{"--session=0"}, "option --session: '0" + not_games},
      {{"--session=-3"}, "option --session: '-3" + not_games},
      {{"--session=+3"}, "option --session: '+3" + not_games},
      {{"--session=1001"}, "option --session: '1001" + not_games},
      {{"--session=4294967306"}, "option --session: '4294967306" + not_games},
      {{"--session=10games"}, "option --session: '10games" + not_games},
      {{"--session=1e2"}, "option --session: '1e2" + not_games},
      {{"--session="}, "option --session: '" + not_games},
      {{"--session"}, "option --session needs a value"},
      {{"--stats", "--session=5"}, "options --stats and --session cannot go together"},
      {{"--random=kernel", "--random=clock"}, "option --random is given twice"},
      {{"--random=Kernel"}, "option --random: 'Kernel" + not_source},
      {{"--random="}, "option --random: '" + not_source},
      {{"--random=urandom"}, "option --random: 'urandom" + not_source},
      {{"--random"}, "option --random needs a value"},
      // A session's games draw from seeds the player cannot steer: never the clock's.
      {{"--session=10", "--random=clock"},
       "options --session and --random=clock cannot go together: a session's games draw from "
       "the kernel's random bytes, which the player cannot steer"},
      {{"--random", "clock", "--session=1"},
       "options --session and --random=clock cannot go together: a session's games draw from "
       "the kernel's random bytes, which the player cannot steer"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
  const std::string usage = program::usage_text();
  for (const char* text : {"--session=N", "--random=SOURCE"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

// Games are numbered from 1, so 0 in replay_game means that none was asked for, as with --verify.
// The largest 64-bit number is still taken, and --verify may name the record file it works on.
TEST(CommandLine, VerifyAndReplay) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    int64_t game;
  };
  const Case cases[] = {
      {{"--verify"}, CommandAction::verify, 0},
      {{"--verify", "--record=r.csv"}, CommandAction::verify, 0},
      {{"--replay=3"}, CommandAction::replay, 3},
      {{"--replay", "12"}, CommandAction::replay, 12},
      {{"--replay=9223372036854775807"}, CommandAction::replay, INT64_MAX},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead got = read(c.arguments);
    EXPECT_EQ(got.error, "") << c.arguments[0];
    EXPECT_EQ(got.command_line.action, c.action) << c.arguments[0];
    EXPECT_EQ(got.command_line.replay_game, c.game) << c.arguments[0];
  }
  const std::string usage = program::usage_text();
  for (const char* text : {"--verify", "--replay=N"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

// 9223372036854775808 is one more than the largest number taken in VerifyAndReplay, so it must be
// refused instead of overflowing to a negative number. Replay refuses --pace and --random, and
// verify refuses --session, although none of these asks for an action itself: each goes with
// playing a game.
TEST(CommandLine, VerifyAndReplayRefused) {
  const std::string not_a_game = "' is not a game's number (a whole number from 1)";
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--replay=0"}, "option --replay: '0" + not_a_game},
      {{"--replay=-1"}, "option --replay: '-1" + not_a_game},
      {{"--replay=x"}, "option --replay: 'x" + not_a_game},
      {{"--replay=9223372036854775808"}, "option --replay: '9223372036854775808" + not_a_game},
      {{"--replay="}, "option --replay: '" + not_a_game},
      {{"--replay"}, "option --replay needs a value"},
      {{"--verify=yes"}, "option --verify takes no value"},
      {{"--stats", "--verify"}, "options --stats and --verify cannot go together"},
      {{"--verify", "--replay=1"}, "options --verify and --replay cannot go together"},
      {{"--verify", "--help"}, "options --verify and --help cannot go together"},
      {{"--verify", "--no-record"}, "options --verify and --no-record cannot go together"},
      {{"--replay=2", "--pace=50"}, "options --replay and --pace cannot go together"},
      {{"--replay=2", "--random=kernel"}, "options --replay and --random cannot go together"},
      {{"--verify", "--session=2"}, "options --verify and --session cannot go together"},
      {{"--verify", "--chart=c.png"}, "options --verify and --chart cannot go together"},
  };
  for (const Case& c : cases) {
    // The last row names --chart, and a build without charts would give its own reason instead of
    // the clash with --verify.
    if (in_this_build(c.arguments)) {
      EXPECT_EQ(read(c.arguments).error, c.error) << c.arguments[0];
    }
  }
}

// --whole-factors holds for its run: what is kept is the file's fit, unless
// the player changed the fit in the window; the size, full screen and bell
// are kept as the window ended with them.
TEST(CommandLine, OptionsOverTheKeptSettingsHoldForTheirRun) {
  // The muted bell is a setting that no option here touches, so it shows that the options replace
  // only what they name and the rest comes through from the file.
  platform::WindowSettings kept;
  kept.bell_muted = true;
  const program::CommandLine asked = read({"--whole-factors"}).command_line;
  const platform::WindowSettings run = program::settings_for_run(kept, asked);
  EXPECT_EQ(run.fit, platform::Fit::whole_factors);
  EXPECT_TRUE(run.bell_muted);
  // With no options the run starts with exactly the kept settings.
  EXPECT_EQ(program::settings_for_run(kept, read({}).command_line), kept);

  // The end state starts as a copy of the run's settings, so it carries the fit that came from the
  // option and not from the file. That is the value that must not slip into what is kept.
  platform::WindowSettings ended = run;
  ended.window_size = platform::Size{800, 600};
  ended.full_screen = true;
  platform::WindowSettings expected = kept;
  expected.window_size = ended.window_size;
  expected.full_screen = true;
  // The last argument says whether the player changed the fit in the window. With false the file's
  // fit comes back, while the new size and full screen are taken from the end state.
  EXPECT_EQ(program::settings_to_keep(kept, ended, false), expected);
  expected.fit = platform::Fit::whole_factors;
  // With true the same end state keeps its whole factors. The two calls differ only in that
  // argument, because the fit at the end looks the same whether the option or the player set it,
  // and comparing settings could not tell them apart.
  EXPECT_EQ(program::settings_to_keep(kept, ended, true), expected);
}

}  // namespace
