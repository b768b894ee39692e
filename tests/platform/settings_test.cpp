// The window's kept settings as text: what is written is read back, and a
// damaged text is refused whole.

#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

using platform::Fit;
using platform::WindowSettings;

// Both ends of the range go through the text and back, so a setting that is written but not read,
// or the reverse, fails here.
TEST(Settings, TheFilesTextGivesBackWhatWasKept) {
  const WindowSettings defaults;
  WindowSettings changed;
  changed.window_size = platform::Size{1001, 701};
  changed.full_screen = true;
  changed.fit = Fit::whole_factors;
  changed.bell_muted = true;
  for (const WindowSettings& settings : {defaults, changed}) {
    // settings_text needs no platform:: here because its argument's type lives in that namespace.
    const platform::SettingsRead read = platform::read_settings_text(settings_text(settings));
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.settings, settings);
  }
  EXPECT_EQ(platform::settings_text(changed),
            "# Mind-Nudge's window, kept from one run to the next.\n"
            "window=1001x701\nfull-screen=yes\nscaling=whole-factors\nbell=off\n");
}

TEST(Settings, TextsReadAndRefused) {
  struct Case {
    const char* text;
    const char* damage;  // empty: taken
    WindowSettings settings;
  };
  WindowSettings small;
  small.window_size = platform::Size{320, 240};
  WindowSettings muted;
  muted.bell_muted = true;
  const Case cases[] = {
      {"", "", {}},
      {"# only a comment\n\n", "", {}},
      {"window=320x240\r\n", "", small},
      {"  bell = off  \nlater-setting=42\n", "", muted},
      {"bell=off", "", muted},  // no line end after the last line
      {"bell=off\nwindow=319x240\n", "line 2 is damaged", {}},
      {"window=640x", "line 1 is damaged", {}},
      {"window=99999x480", "line 1 is damaged", {}},
      {"window=-640x480", "line 1 is damaged", {}},
      {"full-screen=maybe", "line 1 is damaged", {}},
      {"scaling=nearest", "line 1 is damaged", {}},
      {"\n\nbell\n", "line 3 is damaged", {}},
      {"\xff\xfe\x00", "line 1 is damaged", {}},
  };
  for (const Case& c : cases) {
    const platform::SettingsRead read = platform::read_settings_text(c.text);
    EXPECT_EQ(read.damage, c.damage) << c.text;
    EXPECT_EQ(read.settings, c.settings) << c.text;
  }
}

}  // namespace
