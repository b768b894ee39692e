// A game controller in the real window: SDL's virtual joystick, plugged in
// while the game runs, types the answers (the d-pad and the stick U and D, B
// Backspace, A Enter), holds the game (Start) and breaks it (Back with
// Start), and is taken out and plugged in again (tests/window/virtual_pad_game.cpp).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

// The game with the virtual controller, and the pipe that steers it.
class PadGame {
 public:
  PadGame() : pipe_(temporary_.path() + "/steps") {
    if (mkfifo(pipe_.c_str(), 0600) != 0) throw std::runtime_error("no pipe");
  }
  ~PadGame() {
    if (fd_ >= 0) close(fd_);
  }
  ProgramSetup setup(Stream output = Stream::null_device) const {
    ProgramSetup setup;
    setup.program = MIND_NUDGE_PAD_GAME;
    setup.arguments = {pipe_, "--unpaced"};
    setup.output = output;
    return setup;
  }
  // The controller's next steps (virtual_pad_game.cpp's lines).
  void steps(const std::string& lines) {
    if (fd_ < 0) fd_ = open(pipe_.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(write(fd_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

 private:
  test_support::TemporaryDirectory temporary_{"gamepad_window"};
  std::string pipe_;
  int fd_ = -1;
};

bool prompt_shows(WindowSession& session, std::string_view typed) {
  return session.wait_for_picture(mode_12, 10000ms, [&](const ModePicture& picture) {
    return shows_choice_prompt(picture, typed);
  });
}

// The game at its prompt, a controller plugged in after its start.
class GamepadWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    pad.steps("plug\n");
  }
  PadGame pad;
  WindowSession session{pad.setup()};
};

TEST_F(GamepadWindow, AWholeGameAnsweredOnTheController) {
  pad.steps("tap dpdown\n");
  EXPECT_TRUE(prompt_shows(session, "D")) << session.screen_text(mode_12);
  pad.steps("tap b\naxis lefty -30000\naxis lefty 0\n");
  EXPECT_TRUE(prompt_shows(session, "U")) << session.screen_text(mode_12);
  pad.steps("tap a\n");
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  EXPECT_TRUE(shows_finished_field(*field, Direction::up)) << session.screen_text(mode_12);
  // Enter alone at the replay question ends the program.
  pad.steps("tap a\n");
  EXPECT_EQ(session.wait_exit(10000ms), 0);
}

TEST_F(GamepadWindow, StartHoldsBackWithStartBreaksAndAControllerComesAndGoes) {
  // The hold swallows the key that ends it: the first U.
  pad.steps("tap start\ntap dpup\ntap dpup\n");
  EXPECT_TRUE(prompt_shows(session, "U")) << session.screen_text(mode_12);
  pad.steps("unplug\nplug\ntap dpdown\n");
  EXPECT_TRUE(prompt_shows(session, "UD")) << session.screen_text(mode_12);
  pad.steps("hold back\ntap start\nlet back\n");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 10000ms, shows_break_then_key_wait))
      << session.screen_text(mode_12);
  // The key wait takes a key of the controller too, once its short delay is
  // over.
  EXPECT_TRUE(wait_until(10000ms, [&] {
    pad.steps("tap b\n");
    return session.wait_exit(250ms).has_value();
  }));
  EXPECT_EQ(session.wait_exit(0ms), 0);
}

}  // namespace
}  // namespace window_test
