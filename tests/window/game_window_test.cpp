// Whole games in a real window: the choice, the walk on the field, the verdict,
// the replay question, and the end or the next game.

#include <gtest/gtest.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

// When the choice is typed: at the ">" prompt, or already while the title shows.
enum class TypedAt : uint8_t { prompt, title };

struct GameCase {
  const char* name;
  TypedAt typed_at;
  std::string keys;
  Direction chosen;
};

void PrintTo(const GameCase& game, std::ostream* out) {
  *out << game.name;
}

// Answers the choice and waits for the replay question after the walk.
void play_to_replay_question(WindowSession& session, const GameCase& game) {
  if (game.typed_at == TypedAt::prompt) {
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  } else {
    ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  }
  session.type(game.keys);
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  EXPECT_TRUE(shows_finished_field(*field, game.chosen)) << session.screen_text(mode_12);
}

class WholeGame : public testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, PlaysToAConsistentVerdictAndQuitsWithZero) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(play_to_replay_question(session, GetParam()));
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(5000ms), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, WholeGame,
                         testing::Values(GameCase{"down", TypedAt::prompt, "d\n", Direction::down},
                                         GameCase{"enter_during_the_title_plays_up", TypedAt::title,
                                                  "\n", Direction::up}),
                         [](const testing::TestParamInfo<GameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(WholeGameReplay, PStartsTheNextGameAtTheTitle) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(
      play_to_replay_question(session, {"first", TypedAt::prompt, "d\n", Direction::down}));
  session.type("p\n");
  ASSERT_NO_FATAL_FAILURE(
      play_to_replay_question(session, {"second", TypedAt::prompt, "u\n", Direction::up}));
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(5000ms), 0);
}

}  // namespace
}  // namespace window_test
