// The built game answered from a pipe, its output going to another: it plays
// in its window and writes its reports to the output, and an input that ends
// at a prompt is a fatal report with exit code 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/window/window_session.h"

namespace window_test {
namespace {

bool is_address(std::string_view text) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  return text.size() == 9 && text[4] == ':' && std::all_of(text.begin(), text.begin() + 4, hex) &&
         std::all_of(text.begin() + 5, text.end(), hex);
}

// The report of error 62 between two line ends (a line feed, with or without
// a carriage return before it), naming `line`, and nothing else.
bool is_end_of_input_report(std::string output, std::string_view line) {
  for (size_t at; (at = output.find("\r\n")) != std::string::npos;) output.erase(at, 1);
  const std::string head =
      "\nInput past end of file in line " + std::string(line) + " of module MIND-N~2 at address ";
  if (!output.starts_with(head) || !output.ends_with("\n")) return false;
  return is_address(std::string_view(output).substr(head.size(), output.size() - head.size() - 1));
}

struct PipedCase {
  const char* name;
  std::string answers;
  int exit_code;
  std::optional<std::string> report_line;  // nothing written when none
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
  if (run.report_line) {
    EXPECT_TRUE(is_end_of_input_report(output, *run.report_line)) << output;
  } else {
    EXPECT_EQ(output, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, PipedAnswers,
                         testing::Values(PipedCase{"one_game_then_quit", "d\nq\n", 0, std::nullopt},
                                         PipedCase{"two_games", "d\np\nu\nq\n", 0, std::nullopt},
                                         PipedCase{"ends_at_the_choice", "", 1, "20"},
                                         PipedCase{"ends_at_the_replay_question", "d\n", 1, "15"}),
                         [](const testing::TestParamInfo<PipedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace window_test
