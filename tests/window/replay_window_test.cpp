// Replays in a real window: a paced game recorded there passes --verify, and
// --replay shows it again, the same walk pixel for pixel and the same verdict,
// then ends by itself, its title naming the game shown.

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

// A walk of about a second (walk_window_test.cpp has the figures).
constexpr int quick_pace = 15'000;
constexpr int trace_x = 470;

// The column of the trace and the status and verdict rows of a finished walk.
struct WalkSeen {
  std::vector<int> trace;
  std::string status;
  std::string verdict;
};

WalkSeen walk_seen(const ModePicture& picture) {
  WalkSeen seen;
  for (int y = 0; y < 480; ++y) seen.trace.push_back(picture.at(trace_x, y));
  seen.status = row_text(picture, 13);
  seen.verdict = row_text(picture, 14);
  return seen;
}

// One game chosen down at the quick pace, recorded in `record`; what its
// field showed at the end.
void play_recorded_game(const std::string& record, WalkSeen& seen) {
  ProgramSetup setup;
  setup.arguments = {"--pace=" + std::to_string(quick_pace), "--record=" + record};
  WindowSession session(setup);
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("d\n");
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  ASSERT_TRUE(shows_finished_field(*field, Direction::down));
  seen = walk_seen(*field);
  session.type("q\n");
  EXPECT_TRUE(session.wait_exit(5000ms).has_value());
}

TEST(ReplayWindow, APacedGameRecordedThenVerified) {
  const test_support::TemporaryDirectory temporary("replay_window");
  const std::string record = temporary.path() + "/record.csv";
  WalkSeen seen;
  ASSERT_NO_FATAL_FAILURE(play_recorded_game(record, seen));

  ProgramSetup setup;
  setup.output = Stream::pipe;
  setup.arguments = {"--verify", "--record=" + record};
  ProgramRun verify(setup);
  EXPECT_EQ(verify.wait_exit(60000ms), 0);
  // The real clock's start tick matches the line's time too.
  EXPECT_EQ(verify.output(),
            "1 game checked, it follows; 0 unverifiable.\n"
            "The line is what its walk gives; this does not show that the game was played.\n");
}

TEST(ReplayWindow, AReplayEndsAsRecorded) {
  const test_support::TemporaryDirectory temporary("replay_window");
  const std::string record = temporary.path() + "/record.csv";
  WalkSeen played;
  ASSERT_NO_FATAL_FAILURE(play_recorded_game(record, played));
  ASSERT_TRUE(played.verdict.starts_with("You Win!") || played.verdict.starts_with("You Lose!"));

  ProgramSetup setup;
  setup.arguments = {"--replay=1", "--record=" + record};
  WindowSession session(setup);
  // The title says that this is a replay, and of which game.
  EXPECT_TRUE(wait_until(5000ms, [&] {
    const std::optional<std::string> title = session.title();
    return title && title->starts_with("Mind-Nudge - replay of game 1, chose down, 20");
  })) << session.title().value_or("(no title)");
  // The replay shows the field with the walk under way, then its verdict.
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, [](const ModePicture& picture) {
    return row_text(picture, 12).starts_with("Mind-Nudge Stats:");
  })) << session.screen_text(mode_12);
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, [&](const ModePicture& picture) {
    return row_text(picture, 14) == played.verdict;
  })) << session.screen_text(mode_12);
  const std::optional<ModePicture> field = session.picture(mode_12);
  ASSERT_TRUE(field);
  const WalkSeen replayed = walk_seen(*field);
  EXPECT_EQ(replayed.status, played.status);
  EXPECT_TRUE(replayed.trace == played.trace);
  EXPECT_EQ(session.program().wait_exit(30000ms), 0);
}

}  // namespace
}  // namespace window_test
