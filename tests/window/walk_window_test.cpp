// The walk in a real window at a pace: the trace grows over many frames, and
// everything that can happen while the line moves happens in the window with
// real keys: Ctrl+Break, the hold, type-ahead, closing and SIGTERM.

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <utility>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

constexpr int trace_x = 470;

// 200 steps a second: a walk takes at least a second and nearly always
// minutes, so it is surely under way whenever the test looks.
constexpr int slow_pace = 200;
// 15,000 steps a second: a walk takes about a second, a quarter of a second
// or less one time in ten, and in 1,000 simulated walks never more than 31
// seconds (bench/walk_durations).
constexpr int quick_pace = 15'000;
// Games a test may start before it sees a quick walk under way: a loaded
// machine captures the window slowly enough to miss the shortest walks.
constexpr int quick_tries = 12;

ProgramSetup at_pace(int pace, ProgramSetup setup = {}) {
  setup.arguments = {"--pace=" + std::to_string(pace)};
  return setup;
}

// The painted pixels of the trace's column between the marks.
int trace_length(const ModePicture& picture) {
  int painted = 0;
  for (int y = 40; y <= 440; ++y) {
    const int colour = picture.at(trace_x, y);
    if (colour == light_green || colour == light_cyan) ++painted;
  }
  return painted;
}

bool row_is_blank(const ModePicture& picture, int row) {
  return row_text(picture, row).find_first_not_of(' ') == std::string::npos;
}

// The field with the status line and part of a trace, and no verdict yet.
bool walk_under_way(const ModePicture& picture) {
  const std::string status = row_text(picture, 13);
  return (status.starts_with("Currently more: UP  ") ||
          status.starts_with("Currently more: DOWN")) &&
         row_is_blank(picture, 14) && trace_length(picture) > 0;
}

// The walk is over and the replay question waits.
bool walk_over(const ModePicture& picture) {
  return shows_replay_question(picture);
}

// From the title to a walk under way at the slow pace.
void start_slow_walk(WindowSession& session) {
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("d\n");
  ASSERT_TRUE(session.wait_for_picture(mode_12, 10000ms, walk_under_way))
      << session.screen_text(mode_12);
}

// From the title, games at the quick pace until the test sees one under way:
// true then, with the picture that showed it. A walk over before the test
// could look is answered with "p" for the next game.
bool catch_quick_walk(WindowSession& session) {
  for (int game = 0; game < quick_tries; ++game) {
    reach_choice_prompt(session);
    if (testing::Test::HasFatalFailure()) return false;
    session.type("d\n");
    bool under_way = false;
    const bool seen = session.wait_for_picture(mode_12, 10000ms, [&](const ModePicture& p) {
      under_way = walk_under_way(p);
      return under_way || walk_over(p);
    });
    if (!seen) return false;
    if (under_way) return true;
    session.type("p\n");
  }
  return false;
}

// Polls until two pictures `apart` from each other are the same: the picture
// then, or nullopt when it never stood still within `timeout`.
std::optional<ModePicture> still_picture(WindowSession& session, Milliseconds apart,
                                         Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::optional<ModePicture> before = session.picture(mode_12);
  while (before && Clock::now() < deadline) {
    std::this_thread::sleep_for(apart);
    std::optional<ModePicture> now = session.picture(mode_12);
    if (now && now->colours == before->colours) return now;
    before = std::move(now);
  }
  return std::nullopt;
}

// The trace only ever grows, and it grows over many frames: three different
// lengths seen while the walk goes on. (The line reaches new rows in bursts,
// some seconds apart, and a loaded machine captures the window slowly.)
TEST(WalkWindow, TraceGrowsOverManyFrames) {
  WindowSession session(at_pace(slow_pace));
  ASSERT_NO_FATAL_FAILURE(start_slow_walk(session));
  std::set<int> lengths;
  int longest = 0;
  bool shrank = false;
  const bool grew = wait_until(60000ms, [&] {
    const std::optional<ModePicture> picture = session.picture(mode_12);
    if (!picture || !walk_under_way(*picture)) return false;
    const int length = trace_length(*picture);
    shrank = shrank || length < longest;
    longest = std::max(longest, length);
    lengths.insert(length);
    return lengths.size() >= 3;
  });
  EXPECT_TRUE(grew) << lengths.size() << " lengths seen; " << session.screen_text(mode_12);
  EXPECT_FALSE(shrank);
}

// Ctrl+Break while the line moves: "*Break*" on the field at the cursor
// (row 14, under the status line) and the key wait below; the line stops.
TEST(WalkWindow, CtrlBreakStopsTheWalkAtTheCursor) {
  WindowSession session(at_pace(slow_pace));
  ASSERT_NO_FATAL_FAILURE(start_slow_walk(session));
  session.press(XK_Pause, {XK_Control_L});
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return row_text(picture, 13).starts_with("Currently more: ") && trace_length(picture) > 0 &&
           shows_text(picture, 14, 1, "*Break*", bright_white) &&
           shows_text(picture, 15, 1, hit_any_key, bright_white);
  })) << session.screen_text(mode_12);
  const std::optional<ModePicture> stopped = still_picture(session, 500ms, 5000ms);
  ASSERT_TRUE(stopped) << "the line goes on after the break";
  EXPECT_TRUE(shows_text(*stopped, 14, 1, "*Break*", bright_white));
}

// Pause holds the moving line: the picture stands still until a key, and
// the line moves on after it.
TEST(WalkWindow, PauseHoldsTheWalkUntilAKey) {
  WindowSession session(at_pace(slow_pace));
  ASSERT_NO_FATAL_FAILURE(start_slow_walk(session));
  session.press(XK_Pause);
  const std::optional<ModePicture> held = still_picture(session, 500ms, 10000ms);
  ASSERT_TRUE(held) << "the walk never stood still";
  ASSERT_TRUE(walk_under_way(*held)) << session.screen_text(mode_12);
  std::this_thread::sleep_for(1000ms);  // 200 steps' time: still nothing moves
  const std::optional<ModePicture> later = session.picture(mode_12);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->colours, held->colours);
  session.type("x");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 10000ms, [&](const ModePicture& picture) {
    return picture.colours != held->colours && walk_under_way(picture);
  })) << "the walk did not go on after the key";
}

// The key that ends a hold in the middle of a walk is taken by the hold: the
// replay question after the walk sees only what was typed later. A quick walk
// may end before the hold: that hold then waits at the replay question, where
// "x" ends it (taken by it too) and "p" starts the next game to try.
TEST(WalkWindow, KeyEndingAHoldMidWalkIsSwallowed) {
  WindowSession session(at_pace(quick_pace));
  bool held_mid_walk = false;
  for (int game = 0; game < quick_tries && !held_mid_walk; ++game) {
    ASSERT_TRUE(catch_quick_walk(session)) << session.screen_text(mode_12);
    session.press(XK_Pause);
    const std::optional<ModePicture> held = still_picture(session, 300ms, 10000ms);
    ASSERT_TRUE(held);
    held_mid_walk = walk_under_way(*held);
    if (!held_mid_walk) session.type("xp\n");
  }
  ASSERT_TRUE(held_mid_walk) << "every walk ended before its hold";
  // Had the hold let "q" through, the answer "qp" would end the program.
  session.type("q");
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, walk_over))
      << session.screen_text(mode_12);
  session.type("p\n");
  EXPECT_TRUE(session.wait_for_picture(mode_7, 10000ms, shows_title))
      << session.screen_text(mode_12);
}

// Keys typed while the line moves wait in the queue and answer the replay
// question when the walk is over: "p" starts the next game at the title.
TEST(WalkWindow, KeysTypedDuringTheWalkAnswerTheReplayQuestion) {
  WindowSession session(at_pace(quick_pace));
  ASSERT_TRUE(catch_quick_walk(session)) << session.screen_text(mode_12);
  session.type("p\n");
  EXPECT_TRUE(session.wait_for_picture(mode_7, 60000ms, shows_title))
      << session.screen_text(mode_12);
}

// Closing the window or SIGTERM while the line moves ends the program at
// once, with no key wait even on a terminal. (Its exit code is the title
// tests' business.)
TEST(WalkWindow, CloseAndSigtermEndTheWalkAtOnce) {
  using Ending = void (*)(WindowSession&);
  const std::pair<const char*, Ending> endings[] = {
      {"close request", [](WindowSession& session) { session.request_close(); }},
      {"SIGTERM", [](WindowSession& session) { session.program().send_signal(SIGTERM); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    WindowSession session(at_pace(slow_pace, with_streams(Stream::terminal, Stream::terminal)));
    ASSERT_NO_FATAL_FAILURE(start_slow_walk(session));
    end(session);
    EXPECT_TRUE(session.wait_exit(3000ms).has_value()) << "still running";
    EXPECT_EQ(session.program().output().find(hit_any_key), std::string::npos) << "a key wait";
  }
}

}  // namespace
}  // namespace window_test
