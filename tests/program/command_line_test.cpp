// The command line: what each argument asks for, and the one-line reason for
// every refusal.

#include "program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using program::CommandAction;

program::CommandLineRead read(std::vector<const char*> arguments) {
  return program::read_command_line(arguments);
}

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
      {{"--version", "--help"}, CommandAction::help},
      {{"--help", "--version"}, CommandAction::help},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, c.action);
  }
}

TEST(CommandLine, WholeFactorsIsAskedForByItsOption) {
  EXPECT_FALSE(read({}).command_line.whole_factors);
  const program::CommandLineRead asked = read({"--whole-factors"});
  EXPECT_EQ(asked.error, "");
  EXPECT_EQ(asked.command_line.action, CommandAction::play);
  EXPECT_TRUE(asked.command_line.whole_factors);
  EXPECT_EQ(read({"--whole-factors=2"}).error, "option --whole-factors takes no value");
  EXPECT_NE(program::usage_text().find("--whole-factors"), std::string::npos);
}

TEST(CommandLine, RefusalsNameTheArgument) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"play"}, "unexpected argument 'play'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--"}, "unknown option '--'"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"--help", "stray"}, "unexpected argument 'stray'"},
      // Control characters are shown as escapes: the error stays one line.
      {{"two\nlines"}, "unexpected argument 'two\\nlines'"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
      {{"--pace=\t9"}, "option --pace: '\\t9' is not a whole number of steps from 1 to 1000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
}

TEST(CommandLine, UsageListsEveryOptionTheKeysAndTheManual) {
  const std::string usage = program::usage_text();
  for (const char* text : {"--help", "--version", "Ctrl+Break", "Alt+Enter", "man 6 mind-nudge"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  EXPECT_TRUE(program::version_text().starts_with("mind-nudge 1."));
}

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
  const std::string not_a_pace = "' is not a whole number of steps from 1 to 1000000";
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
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
      {{"--unpaced", "--pace=5"},
       "option --pace: the walk's pace is already set by --pace or --unpaced"},
      {{"--pace=5", "--pace=6"},
       "option --pace: the walk's pace is already set by --pace or --unpaced"},
      {{"--pace=5", "--unpaced"},
       "option --unpaced: the walk's pace is already set by --pace or --unpaced"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
}

TEST(CommandLine, UsageListsThePaceOptionsAndTheDefault) {
  const std::string usage = program::usage_text();
  for (const char* text : {"--pace=N", "--unpaced", "runs at 9000 steps a second"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

using program::RecordChoice;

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
      {{"--stats", "--version"}, CommandAction::version, RecordChoice::default_file, "", ""},
      {{"--stats", "--no-record", "--help"}, CommandAction::help, RecordChoice::none, "", ""},
  };
  for (const Case& c : cases) {
    const program::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, c.action);
    EXPECT_EQ(result.command_line.record, c.record);
    EXPECT_EQ(result.command_line.record_file, c.record_file);
    EXPECT_EQ(result.command_line.chart_file, c.chart_file);
  }
}

TEST(CommandLine, RecordOptionsRefused) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--record="}, "option --record: needs a file name"},
      {{"--record"}, "option --record needs a value"},
      {{"--no-record=yes"}, "option --no-record takes no value"},
      {{"--record=r", "--no-record"}, "options --record and --no-record cannot go together"},
      {{"--stats", "--no-record"},
       "option --stats reads the record: it cannot go with --no-record"},
      {{"--chart=c.png"}, "option --chart goes with --stats"},
      {{"--stats", "--chart="}, "option --chart: needs a file name"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
  const std::string usage = program::usage_text();
  for (const char* text : {"--record=FILE", "--no-record", "--stats", "--chart=FILE",
                           "~/.local/state/mind-nudge/record.csv"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

using clock_random::RandomSource;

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
      {{"--random", "kernel", "--random=clock"}, 0, RandomSource::generator},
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

TEST(CommandLine, SessionAndRandomSourceRefused) {
  const std::string not_games = "' is not a whole number of games from 1 to 1000";
  const std::string not_source = "' is not a random source: say clock or kernel";
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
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
      {{"--stats", "--session=5"},
       "option --session declares games to play: it cannot go with --stats"},
      {{"--random=Kernel"}, "option --random: 'Kernel" + not_source},
      {{"--random="}, "option --random: '" + not_source},
      {{"--random=urandom"}, "option --random: 'urandom" + not_source},
      {{"--random"}, "option --random needs a value"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
  const std::string usage = program::usage_text();
  for (const char* text : {"--session=N", "--random=SOURCE"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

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
      {{"--verify", "--help"}, CommandAction::help, 0},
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
      {{"--stats", "--verify"},
       "option --verify: only one of --stats, --verify and --replay may be given"},
      {{"--verify", "--replay=1"},
       "option --replay: only one of --stats, --verify and --replay may be given"},
      {{"--verify", "--no-record"},
       "option --verify reads the record: it cannot go with --no-record"},
      {{"--replay=2", "--pace=50"},
       "option --replay replays at the recorded pace: it cannot go with --pace or --unpaced"},
      {{"--verify", "--session=2"},
       "option --session declares games to play: it cannot go with --verify"},
      {{"--verify", "--chart=c.png"}, "option --chart goes with --stats"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error) << c.arguments[0];
}

}  // namespace
