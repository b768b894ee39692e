// The window's settings kept from one run to the next in
// $XDG_CONFIG_HOME/mind-nudge/settings.ini: its size, full screen, whole
// factors (F3) and the bell (F2); the command line's --whole-factors for its
// run alone; and F2 and F3, the window's own keys, never reach the game.

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using test_support::file_text;

// A run of the game with the settings directory `config_home`.
ProgramSetup with_settings_in(const std::string& config_home,
                              std::vector<std::string> arguments = {"--unpaced"}) {
  ProgramSetup setup;
  setup.environment = {"XDG_CONFIG_HOME=" + config_home};
  setup.arguments = std::move(arguments);
  return setup;
}

// Whether the picture fills the window: lit pixels lie outside the
// 640 x 480 area that whole factors would keep it to, centred.
bool fills(const Capture& capture) {
  const PictureArea whole = picture_area(capture.width, capture.height, true);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const bool inside = x >= whole.left && x < whole.left + whole.width && y >= whole.top &&
                          y < whole.top + whole.height;
      if (!inside && capture.at(x, y) != 0) return true;
    }
  }
  return false;
}

// The window is `width` x `height` (within the time a start's title takes)
// and its picture fills it, or keeps to whole factors and shows the prompt.
enum class Shown : uint8_t { filling, prompt_at_whole_factors, either };
bool shown_at(WindowSession& session, int width, int height, Shown shown) {
  return wait_until(15000ms, [&] {
    const std::optional<Capture> capture = session.capture();
    if (!capture || capture->width != width || capture->height != height) return false;
    switch (shown) {
      case Shown::filling:
        return fills(*capture);
      case Shown::prompt_at_whole_factors:
        return !fills(*capture) && shows_empty_choice_prompt(sample(*capture, mode_12, true));
      case Shown::either:
        break;
    }
    return true;
  });
}

// The title reads `title` within a few seconds.
bool titled(WindowSession& session, const std::string& title) {
  return wait_until(5000ms, [&] { return session.title() == title; });
}

std::string settings(const char* window, const char* full_screen, const char* scaling,
                     const char* bell) {
  return std::string("# Mind-Nudge's window, kept from one run to the next.\n") +
         "window=" + window + "\nfull-screen=" + full_screen + "\nscaling=" + scaling +
         "\nbell=" + bell + "\n";
}

void close_and_end(WindowSession& session) {
  session.request_close();
  EXPECT_EQ(session.wait_exit(5000ms), 0);
}

TEST(SettingsWindow, SizeScalingAndBellAreKeptForTheNextRun) {
  const test_support::TemporaryDirectory temporary("settings_window");
  const std::string file = temporary.path() + "/mind-nudge/settings.ini";
  {
    WindowSession session(with_settings_in(temporary.path()));
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    session.resize(900, 700);
    ASSERT_TRUE(shown_at(session, 900, 700, Shown::filling)) << session.screen_text(mode_12);
    session.press(XK_F3);
    EXPECT_TRUE(titled(session, "Mind-Nudge - whole factors on")) << *session.title();
    ASSERT_TRUE(shown_at(session, 900, 700, Shown::prompt_at_whole_factors))
        << session.screen_text(mode_12);
    session.press(XK_F2);
    EXPECT_TRUE(titled(session, "Mind-Nudge - bell off")) << *session.title();
    // The notice goes after a moment.
    EXPECT_TRUE(titled(session, "Mind-Nudge")) << *session.title();
    close_and_end(session);
  }
  EXPECT_EQ(file_text(file), settings("900x700", "no", "whole-factors", "off"));
  {
    WindowSession session(with_settings_in(temporary.path()));
    EXPECT_TRUE(shown_at(session, 900, 700, Shown::prompt_at_whole_factors))
        << session.screen_text(mode_12);
    session.press(XK_F3);
    EXPECT_TRUE(titled(session, "Mind-Nudge - whole factors off")) << *session.title();
    EXPECT_TRUE(shown_at(session, 900, 700, Shown::filling)) << session.screen_text(mode_12);
    close_and_end(session);
  }
  EXPECT_EQ(file_text(file), settings("900x700", "no", "fill", "off"));
  // The command line's option holds for its run; the file keeps its own.
  {
    WindowSession session(with_settings_in(temporary.path(), {"--unpaced", "--whole-factors"}));
    EXPECT_TRUE(shown_at(session, 900, 700, Shown::prompt_at_whole_factors))
        << session.screen_text(mode_12);
    close_and_end(session);
  }
  EXPECT_EQ(file_text(file), settings("900x700", "no", "fill", "off"));
}

TEST(SettingsWindow, FullScreenIsKeptForTheNextRun) {
  const test_support::TemporaryDirectory temporary("settings_window");
  const std::string file = temporary.path() + "/mind-nudge/settings.ini";
  const DesktopSetup with_window_manager({1024, 768}, true);
  {
    WindowSession session(with_settings_in(temporary.path()), with_window_manager);
    session.press(XK_Return, {XK_Alt_L});
    ASSERT_TRUE(shown_at(session, 1024, 768, Shown::filling)) << session.screen_text(mode_12);
    close_and_end(session);
  }
  EXPECT_EQ(file_text(file), settings("default", "yes", "fill", "on"));
  {
    WindowSession session(with_settings_in(temporary.path()), with_window_manager);
    EXPECT_TRUE(shown_at(session, 1024, 768, Shown::filling)) << session.screen_text(mode_12);
    session.press(XK_Return, {XK_Alt_L});
    EXPECT_TRUE(shown_at(session, 640, 480, Shown::either)) << session.screen_text(mode_12);
    close_and_end(session);
  }
  EXPECT_EQ(file_text(file), settings("default", "no", "fill", "on"));
}

// Held at the prompt, the game swallows the next key that reaches it: F2 and
// F3 do not, so the "d" after them is the one swallowed and only "u" is
// typed.
TEST(SettingsWindow, TheWindowsOwnKeysNeverReachTheGame) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.press(XK_Pause);
  session.press(XK_F2);
  session.press(XK_F3);
  session.type("du");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "u");
  })) << session.screen_text(mode_12);
}

}  // namespace
}  // namespace window_test
