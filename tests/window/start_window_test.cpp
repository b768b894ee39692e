// Starting the game where no display can be opened, or where the display
// refuses the first connection.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/window/game_screens.h"
#include "tests/window/refusing_display.h"
#include "tests/window/x_display.h"
#include "tests/window/xvfb_server.h"

namespace window_test {
namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// No DISPLAY and no SDL_VIDEODRIVER: the program must not fall back to an
// invisible picture; it reports the failure and exits 1 without hanging.
TEST(StartWithoutDisplay, ReportsRunTimeInitializationAndExitsOne) {
  for (const Stream output : {Stream::pipe, Stream::terminal}) {
    SCOPED_TRACE(output == Stream::pipe ? "output to a pipe" : "on a terminal");
    ProgramRun program(with_streams(output, output));
    EXPECT_EQ(program.wait_exit(10000ms), 1);
    EXPECT_NE(program.output().find("Error during run-time initialization"), std::string::npos)
        << program.output();
  }
}

// Standard error says why, in one line of its own: the variables that name a
// display, or that none does.
TEST(StartWithoutDisplay, SaysOnStandardErrorWhichDisplayFailedAndWhy) {
  struct Case {
    const char* name;
    std::optional<std::string> display;
    std::vector<std::string> environment;
    std::vector<std::string> reasons;
  };
  const std::string unused = unused_display_name();
  const Case cases[] = {
      {"no display named", std::nullopt, {}, {"DISPLAY", "WAYLAND_DISPLAY"}},
      {"a display nobody serves", unused, {}, {"DISPLAY=" + unused, "x11 not available"}},
      // The Wayland library's own complaint about the runtime directory stays out.
      {"a Wayland display without its directory",
       std::nullopt,
       {"WAYLAND_DISPLAY=mind-nudge-none", "XDG_RUNTIME_DIR="},
       {"WAYLAND_DISPLAY=mind-nudge-none", "wayland not available"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSetup setup = with_streams(Stream::null_device, Stream::pipe);
    setup.display = c.display;
    setup.environment = c.environment;
    setup.error = Stream::pipe;
    ProgramRun program(setup);
    EXPECT_EQ(program.wait_exit(10000ms), 1) << "an invisible game plays on";
    EXPECT_TRUE(contains(program.output(), "Error during run-time initialization"))
        << program.output();
    for (const std::string& reason : c.reasons) {
      EXPECT_TRUE(contains(program.error_output(), reason)) << program.error_output();
    }
    // One line, the program's own.
    EXPECT_TRUE(program.error_output().starts_with("mind-nudge: ")) << program.error_output();
    EXPECT_EQ(std::count(program.error_output().begin(), program.error_output().end(), '\n'), 1)
        << program.error_output();
  }
}

// A display that refuses the first connection, as a busy X server does now
// and then: the program tries again and plays in its window.
TEST(StartOnBusyDisplay, TriesTheConnectionAgainAndShowsTheTitle) {
  XvfbServer server;
  RefusingDisplay refusing(server);
  XDisplay x(server.display_name());
  ProgramSetup setup;
  setup.display = refusing.display_name();
  ProgramRun program(setup);

  const bool title_shown = wait_until(15000ms, [&] {
    const std::optional<Window> window = x.find_window("Mind-Nudge");
    const std::optional<Capture> captured = window ? x.capture(*window) : std::nullopt;
    return (captured && shows_title(sample(*captured, mode_7))) || !program.running();
  });
  EXPECT_TRUE(title_shown && program.running())
      << "exit code " << program.wait_exit(0ms).value_or(-1);
  EXPECT_GE(refusing.connections(), 2) << "the first connection is the refused one";
}

}  // namespace
}  // namespace window_test
