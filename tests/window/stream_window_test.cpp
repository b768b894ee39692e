// The game started with a standard stream closed (`<&-`, `>&-`, `2>&-`): the
// stream is the null device, so the X connection never takes its number, and
// the game plays as it does from a desktop menu.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

struct ClosedCase {
  const char* name;
  int fd;
};

void PrintTo(const ClosedCase& run, std::ostream* out) {
  *out << run.name;
}

ProgramSetup closing(int fd) {
  ProgramSetup setup;
  if (fd == STDIN_FILENO) setup.input = Stream::closed;
  if (fd == STDOUT_FILENO) setup.output = Stream::closed;
  if (fd == STDERR_FILENO) setup.error = Stream::closed;
  return setup;
}

class ClosedStream : public testing::TestWithParam<ClosedCase> {};

// With every stream the console, a break ends in the key wait on the screen:
// answers are not read from the X connection, nor "*Break*" written into it.
TEST_P(ClosedStream, IsTheNullDeviceAndTheGamePlaysOnTheConsole) {
  const ClosedCase& run = GetParam();
  WindowSession session(closing(run.fd));
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  EXPECT_EQ(session.program().descriptor_target(run.fd), "/dev/null");

  session.program().send_signal(SIGINT);
  EXPECT_TRUE(session.wait_for_picture(mode_7, 5000ms, shows_break_then_key_wait))
      << session.screen_text(mode_7);
  EXPECT_EQ(session.answer_key_wait(5000ms), 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStream,
                         testing::Values(ClosedCase{"input", STDIN_FILENO},
                                         ClosedCase{"output", STDOUT_FILENO},
                                         ClosedCase{"error", STDERR_FILENO}),
                         [](const testing::TestParamInfo<ClosedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace window_test
