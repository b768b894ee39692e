// The program as the Debian package holds it, unpacked, in a real window: it
// starts and shows its title. tests/desktop/package_test.sh runs this with the
// unpacked program's path in MIND_NUDGE_PACKAGED_PROGRAM.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

TEST(PackagedWindow, TheUnpackedProgramShowsItsTitle) {
  const char* program = std::getenv("MIND_NUDGE_PACKAGED_PROGRAM");
  ASSERT_NE(program, nullptr) << "MIND_NUDGE_PACKAGED_PROGRAM names no program";
  ProgramSetup setup;
  setup.program = program;
  WindowSession session(setup);
  EXPECT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title))
      << session.screen_text(mode_7);
}

}  // namespace
}  // namespace window_test
