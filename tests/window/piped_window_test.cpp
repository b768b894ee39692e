// The built game answered from a pipe, its output going to another: it plays
// in its window and writes its reports to the output, and an input that ends
// at a prompt is a fatal report with exit code 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include "tests/window/game_screens.h"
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

// The instructions with the ">" prompt waiting for its piped answer (a piped
// line is read without the editor, so no cursor mark).
bool shows_piped_choice_prompt(const ModePicture& picture) {
  return shows_screen(picture, {{1, std::string(instructions.substr(0, 80))},
                                {2, std::string(instructions.substr(80))},
                                {3, ">"}});
}

// A break in the terminal while the answer is still to come through the pipe
// stops at once, as a typed break does; an end request ends at once.
TEST(PipedWait, SigintAndSigtermEndTheWaitForAnAnswer) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number == SIGINT ? "SIGINT" : "SIGTERM");
    ProgramSetup setup = with_streams(Stream::pipe, Stream::pipe);
    setup.keep_input_open = true;
    WindowSession session(setup);
    ASSERT_TRUE(session.wait_for_picture(mode_12, 15000ms, shows_piped_choice_prompt))
        << session.screen_text(mode_12);
    session.program().send_signal(signal_number);
    EXPECT_EQ(session.wait_exit(10000ms), 0);
    EXPECT_EQ(session.program().output(), signal_number == SIGINT ? "*Break*" : "");
  }
}

// A line far longer than the editor's is refused without being kept: the
// game plays on with the next line in the memory of any game (under the
// sanitizers, with the libraries the window loads, about 40 MB: the line is
// longer than that).
TEST(PipedWait, AnOverlongLineIsNotKept) {
  constexpr size_t line_length = 64'000'000;
  ProgramSetup setup = with_streams(Stream::pipe, Stream::pipe);
  setup.keep_input_open = true;
  WindowSession session(setup);
  // Written a piece at a time, so that the test's own memory stays small.
  const std::string piece(1'000'000, 'x');
  for (size_t written = 0; written < line_length; written += piece.size())
    session.program().write_input(piece);
  session.program().write_input("\nd\nq\n");
  session.program().close_input();
  EXPECT_EQ(session.wait_exit(60000ms), 0);
  EXPECT_EQ(session.program().output(), "");
  const std::optional<long> peak_kb = session.program().peak_memory_kb();
  ASSERT_TRUE(peak_kb);
  EXPECT_LT(*peak_kb * 1024, static_cast<long>(line_length)) << *peak_kb << " kB";
}

}  // namespace
}  // namespace window_test
