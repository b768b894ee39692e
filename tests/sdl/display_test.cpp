#include <gtest/gtest.h>

#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

// SDL would fall back to its offscreen driver and show nothing; the program
// must learn that it has no display instead.
TEST(DisplayExpected, OnlyANamedDisplayOrDriverCounts) {
  struct Case {
    const char* name;
    const char* video_driver;
    const char* x11_display;
    const char* wayland_display;
    bool expected;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, false},
      {"all empty", "", "", "", false},
      {"X11 display", nullptr, ":0", nullptr, true},
      {"Wayland display", nullptr, nullptr, "wayland-0", true},
      {"offscreen driver named", "offscreen", nullptr, nullptr, true},
      {"dummy driver named", "dummy", "", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(display_expected(c.video_driver, c.x11_display, c.wayland_display), c.expected);
  }
}

}  // namespace
}  // namespace platform::sdl
