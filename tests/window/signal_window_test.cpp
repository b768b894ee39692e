// SIGTERM and SIGHUP (the terminal closed) in each phase of a game: the
// program ends through its common end with exit code 0, without the key wait.

#include <gtest/gtest.h>
#include <signal.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

enum class Phase : uint8_t { title, prompt, replay_question, key_wait };

struct SignalCase {
  const char* name;
  Phase phase;
  int signal_number;
};

void PrintTo(const SignalCase& run, std::ostream* out) {
  *out << run.name;
}

// Brings the program to `phase`; false (with a message) when it does not get there.
testing::AssertionResult reach(WindowSession& session, Phase phase) {
  if (!session.wait_for_picture(mode_7, 15000ms, shows_title)) {
    return testing::AssertionFailure() << "no title\n" << session.screen_text(mode_7);
  }
  if (phase == Phase::title) return testing::AssertionSuccess();
  if (phase == Phase::key_wait) {
    session.program().send_signal(SIGINT);
    if (session.wait_for_picture(mode_7, 5000ms, shows_break_then_key_wait)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no key wait\n" << session.screen_text(mode_7);
  }
  reach_choice_prompt(session);
  if (phase == Phase::prompt) return testing::AssertionSuccess();
  session.type("d{Return}");
  if (session.wait_for_picture(mode_12, 15000ms, shows_replay_question)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "no replay question\n" << session.screen_text(mode_12);
}

class EndSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndSignal, EndsTheProgramWithZero) {
  const SignalCase& run = GetParam();
  WindowSession session(with_streams(Stream::terminal, Stream::terminal));
  ASSERT_TRUE(reach(session, run.phase));
  const size_t written = session.program().output().size();

  session.program().send_signal(run.signal_number);
  EXPECT_EQ(session.wait_exit(5000ms), 0);
  EXPECT_EQ(session.program().output().find(hit_any_key, written), std::string::npos)
      << "no key wait after an end request";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, EndSignal,
    testing::Values(SignalCase{"sigterm_at_the_title", Phase::title, SIGTERM},
                    SignalCase{"sighup_at_the_title", Phase::title, SIGHUP},
                    SignalCase{"sigterm_at_the_prompt", Phase::prompt, SIGTERM},
                    SignalCase{"sighup_at_the_prompt", Phase::prompt, SIGHUP},
                    SignalCase{"sighup_at_the_replay_question", Phase::replay_question, SIGHUP},
                    SignalCase{"sigterm_at_the_key_wait", Phase::key_wait, SIGTERM},
                    SignalCase{"sighup_at_the_key_wait", Phase::key_wait, SIGHUP}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Without a window manager each full-screen toggle keeps SDL busy for a tenth
// of a second or so: a burst of Alt+Enter must not queue up seconds of them in
// front of the end.
TEST(EndSignal, EndsSoonAfterABurstOfFullScreenToggles) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.x().key_down(XK_Alt_L);
  for (int toggle = 0; toggle < 200; ++toggle) {
    session.x().key_down(XK_Return);
    session.x().key_up(XK_Return);
  }
  session.x().key_up(XK_Alt_L);

  session.program().send_signal(SIGTERM);
  // Far more than one toggle, far less than two hundred.
  EXPECT_EQ(session.wait_exit(4000ms), 0);
}

}  // namespace
}  // namespace window_test
