// The title screen in a real window: its picture, its pause, and the keys and
// requests that end or hold it.

#include <gtest/gtest.h>
#include <signal.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

bool title_gone(WindowSession& session) {
  if (!session.program().running()) return true;
  const std::optional<ModePicture> now = session.picture(mode_7);
  return !now || !shows_title(*now);
}

TEST(TitleWindow, ShowsTheTitleInMagentaForAboutThreeSecondsThenTheInstructions) {
  WindowSession session;
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title))
      << session.screen_text(mode_7);
  const Clock::time_point shown = Clock::now();
  const std::optional<Capture> captured = session.capture();
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->width, 640);
  EXPECT_EQ(captured->height, 480);

  ASSERT_TRUE(wait_until(6000ms, [&] { return title_gone(session); }));
  EXPECT_GE(seconds_since(shown), 2.0) << "the title must stay for its 55 ticks";
  EXPECT_TRUE(session.wait_for_picture(mode_12, 3000ms, shows_empty_choice_prompt))
      << session.screen_text(mode_12);
}

TEST(TitleWindow, PauseKeyHoldsTheTitleUntilALetterIsPressed) {
  WindowSession session;
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  const Clock::time_point shown = Clock::now();
  session.press(XK_Pause);

  const auto past_the_pause =
      4500ms - std::chrono::duration_cast<Milliseconds>(Clock::now() - shown);
  EXPECT_FALSE(wait_until(past_the_pause, [&] { return title_gone(session); }))
      << "the title went while held";
  // The letter ends the hold and is taken by it: the prompt shows nothing typed.
  session.type("a");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, shows_empty_choice_prompt))
      << session.screen_text(mode_12);
}

// How a break is asked for: Ctrl+Break in the window, or SIGINT.
enum class BreakBy : uint8_t { keys, sigint };

// How a break is asked for, and where the program's standard streams go.
struct BreakCase {
  const char* name;
  Stream input;
  Stream output;
  BreakBy by;
};

void PrintTo(const BreakCase& run, std::ostream* out) {
  *out << run.name;
}

bool on_console(Stream stream) {
  return stream != Stream::pipe;
}

// "*Break*" at the cursor and the key wait's message on the next row. The
// title's second line left the cursor on row 12.
bool shows_break_on_title(const ModePicture& picture) {
  return shows_screen(picture, {{10, "   Mind-Nudge: The game that tests"},
                                {11, "           your psi ability"},
                                {12, "*Break*"},
                                {13, std::string(hit_any_key)}});
}

bool shows_break(WindowSession& session, BreakBy by) {
  const std::optional<ModePicture> title = session.picture(mode_7);
  if (title && shows_break_on_title(*title)) return true;
  // A real Ctrl+Break begins with the Ctrl key going down, which alone ends
  // the title's pause, so the break may find the program further on (at the
  // ">" prompt, as a rule).
  if (by == BreakBy::sigint) return false;
  const std::optional<ModePicture> prompt = session.picture(mode_12);
  return (title && shows_break_then_key_wait(*title)) ||
         (prompt && shows_break_then_key_wait(*prompt));
}

class TitleBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(TitleBreak, WritesBreakThenWaitsForAKeyOnlyOnTheConsole) {
  const BreakCase& run = GetParam();
  WindowSession session(with_streams(run.input, run.output));
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  if (run.by == BreakBy::sigint) {
    session.program().send_signal(SIGINT);
  } else {
    session.press(XK_Pause, {XK_Control_L});
  }

  // Without the key wait the window closes at once: the output is checked.
  const bool key_wait = on_console(run.input) && on_console(run.output);
  if (key_wait) {
    EXPECT_TRUE(wait_until(5000ms, [&] { return shows_break(session, run.by); }))
        << session.screen_text(mode_7) << session.screen_text(mode_12);
    EXPECT_EQ(session.wait_exit(500ms), std::nullopt) << "it must wait for a key";
    EXPECT_EQ(session.answer_key_wait(5000ms), 0);
  }
  EXPECT_EQ(session.wait_exit(5000ms), 0);

  const std::string& output = session.program().output();
  if (run.output != Stream::null_device) {
    const size_t break_at = output.find("*Break*");
    EXPECT_NE(break_at, std::string::npos) << output;
    EXPECT_EQ(output.find(hit_any_key, break_at) != std::string::npos, key_wait) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TitleBreak,
    testing::Values(
        BreakCase{"terminal", Stream::terminal, Stream::terminal, BreakBy::keys},
        BreakCase{"null_device", Stream::null_device, Stream::null_device, BreakBy::keys},
        BreakCase{"output_to_pipe", Stream::null_device, Stream::pipe, BreakBy::keys},
        BreakCase{"input_from_pipe", Stream::pipe, Stream::terminal, BreakBy::sigint},
        BreakCase{"sigint_on_terminal", Stream::terminal, Stream::terminal, BreakBy::sigint}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

// A close request and SIGTERM end the program at once: no key wait, even with
// both streams on a terminal.
TEST(TitleWindow, CloseRequestAndSigtermEndAtOnceWithZero) {
  for (const bool by_sigterm : {false, true}) {
    SCOPED_TRACE(by_sigterm ? "SIGTERM" : "close request");
    WindowSession session(with_streams(Stream::terminal, Stream::terminal));
    ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
    if (by_sigterm) {
      session.program().send_signal(SIGTERM);
    } else {
      session.request_close();
    }
    EXPECT_EQ(session.wait_exit(3000ms), 0);
    EXPECT_EQ(session.program().output().find(hit_any_key), std::string::npos);
  }
}

// Ctrl+C in the terminal at the key wait: the first is swallowed as on the
// PC, where the watch takes the break key before the wait sees it; pressed
// again it ends the program. (One pressed during the wait's short delay is
// discarded with the keys, so a few are allowed.)
TEST(TitleWindow, SigintAgainAtTheKeyWaitEndsTheProgram) {
  WindowSession session(with_streams(Stream::terminal, Stream::terminal));
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  session.program().send_signal(SIGINT);
  ASSERT_TRUE(wait_until(5000ms, [&] { return shows_break(session, BreakBy::sigint); }))
      << session.screen_text(mode_7);
  session.program().send_signal(SIGINT);
  EXPECT_EQ(session.wait_exit(500ms), std::nullopt) << "the first is swallowed";
  int more = 0;
  while (more < 3 && !session.wait_exit(0ms)) {
    session.program().send_signal(SIGINT);
    ++more;
    session.wait_exit(1000ms);
  }
  EXPECT_EQ(session.wait_exit(0ms), 0);
}

}  // namespace
}  // namespace window_test
