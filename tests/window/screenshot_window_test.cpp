// The screenshots of the README: each screen of a game as the window shows
// it, written as PNG files to the build tree's screenshots folder. The test
// checks each screen before it keeps it.

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/png_file.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

// Waits until the window shows `condition` in `geometry`, then keeps that
// very capture as `name`.png.
void keep_screen(WindowSession& session, const ModeGeometry& geometry, const std::string& name,
                 const PictureCondition& condition) {
  std::optional<Capture> shown;
  ASSERT_TRUE(wait_until(60000ms,
                         [&] {
                           shown = session.capture();
                           return shown && condition(sample(*shown, geometry));
                         }))
      << name << "\n"
      << session.screen_text(geometry);
  const std::filesystem::path folder = MIND_NUDGE_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  ASSERT_TRUE(desktop::write_png(path, shown->width, shown->height, shown->rgb)) << path;
}

TEST(Screenshots, EachScreenOfAGame) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(keep_screen(session, mode_7, "title", shows_title));
  session.press(XK_Shift_L);
  session.type("d");
  ASSERT_NO_FATAL_FAILURE(keep_screen(session, mode_12, "instructions", [](const ModePicture& p) {
    return shows_choice_prompt(p, "d");
  }));
  session.type("\n");
  ASSERT_NO_FATAL_FAILURE(keep_screen(session, mode_12, "field", [](const ModePicture& p) {
    return shows_replay_question(p) && shows_finished_field(p, Direction::down);
  }));
  // Ctrl+Break at the replay question: the stop and its key wait.
  session.press(XK_Pause, {XK_Control_L});
  ASSERT_NO_FATAL_FAILURE(keep_screen(session, mode_12, "break", [](const ModePicture& p) {
    // The trace crosses these rows further right.
    return row_text(p, 15).starts_with(std::string(replay_prompt) + "*Break* ") &&
           row_text(p, 16).starts_with(std::string(hit_any_key) + " ");
  }));
  EXPECT_EQ(session.answer_key_wait(5000ms), 0);
}

}  // namespace
}  // namespace window_test
