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

// Only drivers that show a window: the named ones, or those of the displays
// the environment names; never the offscreen fallback.
TEST(VideoDrivers, FollowTheNamedDisplaysAndTheNamedDriver) {
  struct Case {
    const char* name;
    DisplayEnvironment environment;
    const char* drivers;
    const char* description;
  };
  const Case cases[] = {
      {"nothing set", {}, "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {"all empty", {"", "", ""}, "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {"X11", {nullptr, ":3", nullptr}, "x11", "DISPLAY=:3"},
      {"Wayland", {nullptr, nullptr, "wayland-0"}, "wayland", "WAYLAND_DISPLAY=wayland-0"},
      {"both",
       {nullptr, ":0", "wayland-0"},
       "x11,wayland",
       "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0"},
      {"driver named",
       {"offscreen", ":0", nullptr},
       "offscreen",
       "SDL_VIDEODRIVER=offscreen, DISPLAY=:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(video_drivers(c.environment), c.drivers);
    EXPECT_EQ(display_description(c.environment), c.description);
  }
}

}  // namespace
}  // namespace platform::sdl
