// The window or the whole display going away under the running game: a
// window destroyed by another client, or the game's connection cut, is a
// close (exit code 0); the X server ending is a failure (exit code 1). Either
// way standard error carries the program's own words, never Xlib's dump.

#include <gtest/gtest.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

bool has_xlib_text(const std::string& text) {
  return text.find("X Error") != std::string::npos ||
         text.find("X connection") != std::string::npos || text.find("XIO") != std::string::npos;
}

ProgramSetup with_error_pipe() {
  ProgramSetup setup;
  setup.error = Stream::pipe;
  return setup;
}

enum class Loss : uint8_t { destroyed, client_killed };

struct LossCase {
  const char* name;
  Loss loss;
  bool at_prompt;  // else at the title
};

void PrintTo(const LossCase& run, std::ostream* out) {
  *out << run.name;
}

class WindowLoss : public testing::TestWithParam<LossCase> {};

TEST_P(WindowLoss, IsACloseOfTheWindow) {
  const LossCase& run = GetParam();
  WindowSession session(with_error_pipe());
  if (run.at_prompt) {
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  } else {
    ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  }
  if (run.loss == Loss::destroyed) {
    session.x().destroy_window(session.window());
  } else {
    session.x().kill_client(session.window());
  }
  EXPECT_EQ(session.wait_exit(5000ms), 0);
  EXPECT_FALSE(has_xlib_text(session.program().error_output())) << session.program().error_output();
}

INSTANTIATE_TEST_SUITE_P(
    Losses, WindowLoss,
    testing::Values(LossCase{"destroyed_at_the_title", Loss::destroyed, false},
                    LossCase{"destroyed_at_the_prompt", Loss::destroyed, true},
                    LossCase{"client_killed_at_the_title", Loss::client_killed, false},
                    LossCase{"client_killed_at_the_prompt", Loss::client_killed, true}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// The test keeps no connection of its own to the server it ends.
TEST(DisplayLoss, TheServerEndingIsAFailureInTheProgramsOwnWords) {
  XvfbServer server;
  ProgramSetup setup = with_error_pipe();
  setup.display = server.display_name();
  ProgramRun program(setup);
  {
    XDisplay x(server.display_name());
    ASSERT_TRUE(wait_until(15000ms, [&] {
      const std::optional<Window> window = x.find_window("Mind-Nudge");
      const std::optional<Capture> captured = window ? x.capture(*window) : std::nullopt;
      return captured && shows_title(sample(*captured, mode_7));
    }));
  }
  server.stop();
  EXPECT_EQ(program.wait_exit(5000ms), 1);
  const std::string& error = program.error_output();
  EXPECT_NE(error.find("mind-nudge: lost the display " + server.display_name()), std::string::npos)
      << error;
  EXPECT_FALSE(has_xlib_text(error)) << error;
}

}  // namespace
}  // namespace window_test
