// The command line: what each argument asks for, and the one-line reason for
// every refusal.

#include "services/lifecycle/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lifecycle::CommandAction;

// Arguments are listed without the program name, so an empty list is a valid case and means plain
// play. The vector is a by-value parameter and stays alive until the result has been built.
lifecycle::CommandLineRead read(std::vector<const char*> arguments) {
  return lifecycle::read_command_line(arguments);
}

TEST(CommandLine, ActionsFromTheArguments) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
  };
  // Help wins over version in either order, so the action is not simply the first or the last one
  // named.
  const Case cases[] = {
      {{}, CommandAction::play},
      {{"--help"}, CommandAction::help},
      {{"-h"}, CommandAction::help},
      {{"--version"}, CommandAction::version},
      {{"--version", "--help"}, CommandAction::help},
      {{"--help", "--version"}, CommandAction::help},
  };
  for (const Case& c : cases) {
    const lifecycle::CommandLineRead result = read(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.command_line.action, c.action);
  }
}

TEST(CommandLine, RefusalsNameTheArgument) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  // A lone "-" counts as an argument, while "--" counts as an option with no known name. A good
  // option does not hide a bad argument: "--help" followed by "stray" is still refused.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"play"}, "unexpected argument 'play'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--"}, "unknown option '--'"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"--help", "stray"}, "unexpected argument 'stray'"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.arguments).error, c.error);
}

TEST(CommandLine, UsageListsEveryOptionTheKeysAndTheManual) {
  const std::string usage = lifecycle::usage_text();
  for (const char* text : {"--help", "--version", "Ctrl+Break", "Alt+Enter", "man 6 mind-nudge"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  // Only the name and the first number are fixed here, so a change in the rest of the version does
  // not break the test.
  EXPECT_TRUE(lifecycle::version_text().starts_with("mind-nudge 1."));
}

}  // namespace

namespace {

using lifecycle::RecordChoice;

TEST(CommandLine, RecordOptions) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    RecordChoice record;
    const char* record_file;
    const char* chart_file;
  };
  // record_file stays empty unless the choice is named_file. "--record" without "=" takes the
  // whole next argument, blanks included. Help and version each win over stats, but the record
  // choice is still kept: the last case asks for help and yet reads RecordChoice::none.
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
    const lifecycle::CommandLineRead result = read(c.arguments);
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
  // An empty value ("--record=") and a missing one ("--record" at the end) get different messages.
  // "--stats" with "--no-record" is refused here, yet RecordOptions accepts the same pair once
  // "--help" is added, so the clash does not count when help is the action.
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
  const std::string usage = lifecycle::usage_text();
  for (const char* text : {"--record=FILE", "--no-record", "--stats", "--chart=FILE",
                           "~/.local/state/mind-nudge/record.csv"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace
