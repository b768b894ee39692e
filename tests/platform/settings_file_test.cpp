// The window's kept settings in their file (XDG_CONFIG_HOME): written only
// when a setting changed, read again at the next start, and a damaged file
// ignored with one warning.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/settings.h"
#include "tests/support/temporary_directory.h"

namespace {

using platform::WindowSettings;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", temporary_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  test_support::TemporaryDirectory temporary_{"settings_test"};
  std::string path_ = temporary_.path() + "/mind-nudge/settings.ini";
};

TEST_F(SettingsFile, WrittenWhenChangedAndReadAtTheNextStart) {
  platform::KeptSettings first = platform::load_settings();
  EXPECT_EQ(first.path, path_);
  EXPECT_EQ(first.settings, WindowSettings{});
  platform::save_settings(first, first.settings);  // nothing changed: no file
  EXPECT_EQ(test_support::file_text(path_), "");

  WindowSettings now;
  now.window_size = platform::Size{934, 700};
  now.bell_muted = true;
  platform::save_settings(first, now);
  EXPECT_EQ(platform::load_settings().settings, now);
}

TEST_F(SettingsFile, ADamagedFileIsIgnoredWithOneWarning) {
  platform::save_settings(platform::load_settings(),
                          WindowSettings{.window_size = {}, .full_screen = true});
  std::ofstream(path_, std::ios::app) << "window=big\n";
  testing::internal::CaptureStderr();
  const platform::KeptSettings kept = platform::load_settings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mind-nudge: warning: the settings in " + path_ + " are ignored (line 6 is damaged)\n");
  EXPECT_EQ(kept.settings, WindowSettings{});
}

}  // namespace
