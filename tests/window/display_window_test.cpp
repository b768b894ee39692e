// The window around the picture: resizing and the full-screen key leave the
// game as it was.

#include <gtest/gtest.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

void reach_prompt_with_d_typed(WindowSession& session) {
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  session.type("d");
  ASSERT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "d");
  })) << session.screen_text(mode_12);
}

// Every window pixel outside the picture's area is black.
bool black_around_picture(const Capture& capture) {
  const PictureArea area = picture_area(capture.width, capture.height);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const bool inside = x >= area.left && x < area.left + area.width && y >= area.top &&
                          y < area.top + area.height;
      if (!inside && capture.at(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(DisplayWindow, LargerWindowShowsThePictureCentredOnBlackAndTheGameGoesOn) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));
  session.resize(900, 700);
  EXPECT_TRUE(wait_until(5000ms, [&] {
    const std::optional<Capture> captured = session.capture();
    return captured && captured->width == 900 && captured->height == 700 &&
           black_around_picture(*captured) && shows_choice_prompt(sample(*captured, mode_12), "d");
  })) << session.screen_text(mode_12);
  session.type("x");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "dx");
  })) << session.screen_text(mode_12);
}

// Alt+Enter toggles full screen; the Enter never reaches the line editor,
// which would otherwise finish the answer and start the walk.
TEST(DisplayWindow, AltEnterNeverReachesTheGame) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));
  session.press(XK_Return, {XK_Alt_L});
  session.type("x");
  session.press(XK_Return, {XK_Alt_L});
  session.type("y");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "dxy");
  })) << session.screen_text(mode_12);
}

}  // namespace
}  // namespace window_test
