// The built game answered from a pipe, its output going to another: it plays
// in its window and writes its reports to the output, and an input that ends
// at a prompt is a fatal report with exit code 1.

#include <gtest/gtest.h>

#include <regex>

#include "tests/window/window_session.h"

namespace window_test {
namespace {

struct PipedCase {
  const char* name;
  std::string answers;
  int exit_code;
  std::string output;  // a regular expression for the whole output
};

void PrintTo(const PipedCase& run, std::ostream* out) {
  *out << run.name;
}

class PipedAnswers : public testing::TestWithParam<PipedCase> {};

TEST_P(PipedAnswers, PlayOrReportTheEndOfInput) {
  const PipedCase& run = GetParam();
  WindowSession session(with_streams(Stream::pipe, Stream::pipe, run.answers));
  EXPECT_EQ(session.wait_exit(30000ms), run.exit_code);
  const std::string& output = session.program().output();
  EXPECT_TRUE(std::regex_match(output, std::regex(run.output))) << output;
}

// The report of error 62 between two line ends (a line feed, with or without
// a carriage return before it), naming the line of the prompt.
std::string end_of_input(const std::string& line) {
  return "\r?\nInput past end of file in line " + line +
         " of module MIND-N~2 at address [0-9A-F]{4}:[0-9A-F]{4}\r?\n";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PipedAnswers,
    testing::Values(PipedCase{"one_game_then_quit", "d\nq\n", 0, ""},
                    PipedCase{"two_games", "d\np\nu\nq\n", 0, ""},
                    PipedCase{"ends_at_the_choice", "", 1, end_of_input("20")},
                    PipedCase{"ends_at_the_replay_question", "d\n", 1, end_of_input("15")}),
    [](const testing::TestParamInfo<PipedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
