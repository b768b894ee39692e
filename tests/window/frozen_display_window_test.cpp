// The display stopping dead under the game (its X server stopped with
// SIGSTOP, as a hung server or a stalled remote link is): the game's requests
// to it wait for ever, yet an end request, or the program's own end, still
// ends the process within a second with its exit code, and a display that
// does not answer the start is a display that could not be opened.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using PictureTest = std::function<bool(const ModePicture&)>;

// The field with the status line of a walk under way.
bool walking(const ModePicture& picture) {
  return row_text(picture, 13).starts_with("Currently more: ");
}

// Waits until the game's window shows `geometry`'s picture that `shown`
// accepts; the test's own connection is closed again before the server stops.
bool wait_for_window_picture(const XvfbServer& server, const ModeGeometry& geometry,
                             const PictureTest& shown) {
  XDisplay x(server.display_name());
  return wait_until(20000ms, [&] {
    const std::optional<Window> window = x.find_window("Mind-Nudge");
    const std::optional<Capture> captured = window ? x.capture(*window) : std::nullopt;
    return captured && shown(sample(*captured, geometry));
  });
}

// The program holds a socket: its connection to the display, at least begun.
bool connected(ProgramRun& program) {
  for (int fd = 3; fd < 64; ++fd)
    if (program.descriptor_target(fd).starts_with("socket:")) return true;
  return false;
}

enum class Phase : uint8_t { title, walk };

struct FrozenCase {
  const char* name;
  Phase phase;
  int signal_number;  // 0: the program's own end, at the end of its piped input
  int exit_code;
};

void PrintTo(const FrozenCase& run, std::ostream* out) {
  *out << run.name;
}

class FrozenDisplay : public testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenDisplay, TheEndStillComes) {
  const FrozenCase& run = GetParam();
  XvfbServer server;
  ProgramSetup setup = with_streams(Stream::pipe, Stream::pipe);
  setup.display = server.display_name();
  setup.error = Stream::pipe;
  setup.keep_input_open = true;
  // A slow pace: the walk is under way for many seconds.
  if (run.phase == Phase::walk) setup.arguments = {"--pace=200"};
  ProgramRun program(setup);
  if (run.phase == Phase::walk) {
    program.write_input("d\n");
    ASSERT_TRUE(wait_for_window_picture(server, mode_12, walking));
  } else {
    ASSERT_TRUE(wait_for_window_picture(server, mode_7, shows_title));
  }

  server.freeze();
  if (run.signal_number != 0) {
    program.send_signal(run.signal_number);
  } else {
    program.close_input();
  }
  EXPECT_EQ(program.wait_exit(10000ms), run.exit_code) << "held by the stopped display";
  server.thaw();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FrozenDisplay,
    testing::Values(FrozenCase{"sigterm_at_the_title", Phase::title, SIGTERM, 0},
                    FrozenCase{"sighup_at_the_title", Phase::title, SIGHUP, 0},
                    FrozenCase{"sigterm_in_the_walk", Phase::walk, SIGTERM, 0},
                    FrozenCase{"sighup_in_the_walk", Phase::walk, SIGHUP, 0},
                    FrozenCase{"end_of_input_at_the_choice", Phase::title, 0, 1}),
    [](const testing::TestParamInfo<FrozenCase>& info) { return std::string(info.param.name); });

// A display that takes the connection and never answers: after a bounded wait
// the start fails as on a display that refused it.
TEST(FrozenDisplayAtTheStart, IsARunTimeInitializationError) {
  XvfbServer server;
  server.freeze();
  ProgramSetup setup = with_streams(Stream::null_device, Stream::pipe);
  setup.display = server.display_name();
  setup.error = Stream::pipe;
  ProgramRun program(setup);
  EXPECT_EQ(program.wait_exit(30000ms), 1) << "held by the stopped display";
  EXPECT_NE(program.output().find("Error during run-time initialization"), std::string::npos)
      << program.output();
  EXPECT_EQ(program.error_output(), "mind-nudge: cannot open a window on DISPLAY=" +
                                        server.display_name() + ": the display does not answer\n");
  server.thaw();

  // A signal while the start waits ends it too.
  server.freeze();
  ProgramRun signalled(setup);
  // Its connection to the display is made after its signal handlers.
  ASSERT_TRUE(wait_until(10000ms, [&] { return connected(signalled); }));
  signalled.send_signal(SIGTERM);
  EXPECT_EQ(signalled.wait_exit(10000ms), 0);
  server.thaw();
}

}  // namespace
}  // namespace window_test
