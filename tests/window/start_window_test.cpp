// Starting the game where no display can be opened.

#include <gtest/gtest.h>

#include "tests/window/program_run.h"

namespace window_test {
namespace {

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

}  // namespace
}  // namespace window_test
