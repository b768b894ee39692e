#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_variables.h"
#include "platform/platform.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"
#include "tests/game/steering_clock.h"
#include "tests/support/fresh_run.h"

namespace {

using game_test::Direction;
using platform::PcKey;
using platform::headless::HeadlessBackend;

constexpr PcKey enter{13, 0};

std::string trimmed_row(int row) {
  std::string text = test_support::row_text(row);
  // The trace runs through column 59 of the field; the game's texts end before.
  if (text.size() == 80 && text[58] == '?') text.resize(50);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What the screen showed each time the program started to wait.
struct Sight {
  uint64_t tick;
  uint8_t mode;
  std::vector<std::string> rows;  // rows[r] is text row r + 1
  float position;
  float chosen_direction;
};

class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pause waits once per tick: look only when the picture changed.
    backend_.set_wait_observer([this] {
      const uint64_t version = platform::framebuffer().version();
      if (version == seen_version_) return;
      seen_version_ = version;
      Sight sight{backend_.ticks(),
                  screen::state().mode,
                  {},
                  game::variables().position,
                  game::variables().chosen_direction};
      for (int row = 1; row <= screen::state().rows && screen::state().mode != 0; ++row)
        sight.rows.push_back(trimmed_row(row));
      sights_.push_back(std::move(sight));
    });
  }

  void type(std::string_view text) {
    for (char c : text) backend_.type(c == '\n' ? enter : PcKey{static_cast<uint8_t>(c), 0});
  }

  // Types `text` one key a tick from `tick` on, so that a prompt is waiting
  // for it (and the screen is seen with the question shown).
  void answer_at(uint64_t tick, std::string_view text) {
    for (char c : text)
      backend_.type_at(tick++, c == '\n' ? enter : PcKey{static_cast<uint8_t>(c), 0});
  }

  int play() {
    return platform::headless::run([] { lifecycle::program_start(game::module()); });
  }

  // The last sight of each replay question, the answer typed.
  std::vector<Sight> replay_questions() const {
    std::vector<Sight> found;
    bool in_question = false;
    for (const Sight& sight : sights_) {
      const bool question =
          sight.mode == 12 && sight.rows.size() >= 15 &&
          sight.rows[14].starts_with("Would you like to (P)lay again, or (Q)uit? ");
      if (question && in_question) found.back() = sight;
      if (question && !in_question) found.push_back(sight);
      in_question = question;
    }
    return found;
  }

  int titles_shown() const {
    int count = 0;
    for (const Sight& sight : sights_) count += sight.mode == 7 ? 1 : 0;
    return count;
  }

  HeadlessBackend& backend_ = test_support::fresh_run();
  std::vector<Sight> sights_;
  uint64_t seen_version_ = 0;
};

TEST_F(GameFlow, TitleInstructionsAndPromptAreLaidOutAsThePlayerSeesThem) {
  game_test::steer_walk(backend_, game_test::always(Direction::up));
  type("d\n");
  answer_at(100, "q\n");
  EXPECT_EQ(play(), 0);
  ASSERT_GE(sights_.size(), 2u);

  const Sight& title = sights_[0];
  EXPECT_EQ(title.mode, 7);
  EXPECT_EQ(title.rows[9], "   Mind-Nudge: The game that tests");
  EXPECT_EQ(title.rows[10], "           your psi ability");

  const Sight& choice = sights_[1];  // the pause after the choice
  EXPECT_EQ(choice.tick, 55u);
  EXPECT_EQ(choice.mode, 12);
  EXPECT_EQ(choice.rows[0],
            " A line will be moving up and down. Your goal is to will the line to go to the");
  EXPECT_EQ(choice.rows[1],
            " top or bottom line. Would you like to will the moving line (U)p or (D)own?");
  EXPECT_EQ(choice.rows[2], ">d");
}

TEST_F(GameFlow, TitleTextIsMagentaOnBlack) {
  type("q\nq\n");
  game_test::steer_walk(backend_, game_test::always(Direction::up));
  std::vector<int> colours(16, 0);
  bool counted = false;
  backend_.set_wait_observer([&] {
    if (screen::state().mode != 7 || counted) return;
    counted = true;
    for (int y = 72; y < 88; ++y)
      for (int x = 0; x < 320; ++x) ++colours[platform::framebuffer().get(x, y)];
  });
  play();
  EXPECT_GT(colours[5], 100);
  EXPECT_EQ(colours[0] + colours[5], 320 * 16);
}

struct VerdictCase {
  const char* answer;
  Direction walk;
  const char* verdict;
};

class Verdicts : public GameFlow, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, FollowTheChoiceAndTheEnd) {
  const VerdictCase c = GetParam();
  game_test::steer_walk(backend_, game_test::always(c.walk));
  type(std::string(c.answer) + "\n");
  answer_at(100, "q\n");
  EXPECT_EQ(play(), 0);
  const std::vector<Sight> questions = replay_questions();
  ASSERT_EQ(questions.size(), 1u);
  const Sight& end = questions[0];
  EXPECT_EQ(end.rows[11], "Mind-Nudge Stats:");
  EXPECT_EQ(end.rows[12], c.walk == Direction::up ? "Currently more: UP" : "Currently more: DOWN");
  EXPECT_EQ(end.rows[13], c.verdict);
  EXPECT_EQ(end.rows[14], "Would you like to (P)lay again, or (Q)uit? q\xDB");
  EXPECT_EQ(screen::state().mode, 0);  // the start-up screen is back
}

INSTANTIATE_TEST_SUITE_P(Cases, Verdicts,
                         ::testing::Values(VerdictCase{"d", Direction::down, "You Win!"},
                                           VerdictCase{"D", Direction::up, "You Lose!"},
                                           VerdictCase{"u", Direction::up, "You Win!"},
                                           VerdictCase{"", Direction::down, "You Lose!"},
                                           VerdictCase{"  d  ", Direction::down, "You Win!"},
                                           VerdictCase{"Down", Direction::down, "You Lose!"}));

TEST_F(GameFlow, EachGamesAnswerAloneDecides) {
  game_test::steer_walk(backend_, game_test::always(Direction::up));
  type("D\n");
  answer_at(100, "P\nU\n");  // the replay answer, then typed ahead through the next title
  answer_at(300, "q\n");
  EXPECT_EQ(play(), 0);
  const std::vector<Sight> questions = replay_questions();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].rows[13], "You Lose!");
  EXPECT_EQ(questions[0].chosen_direction, 1.0f);
  EXPECT_EQ(questions[1].rows[13], "You Win!");
  EXPECT_EQ(questions[1].chosen_direction, 0.0f);
  EXPECT_EQ(titles_shown(), 2);
}

TEST(GameReplay, OnlyPOrLowerCasePPlaysAgain) {
  struct Case {
    const char* answer;
    int games;
  };
  for (const Case c : {Case{"P", 2}, Case{"p", 2}, Case{"Q", 1}, Case{"q", 1}, Case{"", 1},
                       Case{"play", 1}, Case{" p ", 2}}) {
    SCOPED_TRACE(c.answer);
    HeadlessBackend& backend = test_support::fresh_run();
    int steps = 0;
    game_test::steer_walk(backend, [&](int) {
      ++steps;
      return Direction::down;
    });
    for (char ch : std::string("u\n") + c.answer + "\nu\nq\n")
      backend.type(ch == '\n' ? enter : PcKey{static_cast<uint8_t>(ch), 0});
    EXPECT_EQ(platform::headless::run([] { lifecycle::program_start(game::module()); }), 0);
    EXPECT_EQ(steps, 200 * c.games);  // each game walks straight down
  }
}

TEST_F(GameFlow, KeysTypedDuringTheTitleAreReadAtThePrompt) {
  game_test::steer_walk(backend_, game_test::always(Direction::down));
  backend_.type_at(10, PcKey{'d', 0});
  backend_.type_at(12, enter);
  backend_.type_at(2000, PcKey{'q', 0});
  backend_.type_at(2001, enter);
  EXPECT_EQ(play(), 0);
  // The title's pause ended with the first key, at tick 10.
  ASSERT_GE(sights_.size(), 2u);
  EXPECT_EQ(sights_[1].tick, 10u);
  EXPECT_EQ(sights_[1].rows[2], ">d\xDB");  // with the cursor mark after it
  EXPECT_EQ(replay_questions().at(0).rows[13], "You Win!");
}

TEST_F(GameFlow, EnterDuringTheTitleIsAnEmptyAnswerAndPlaysUp) {
  game_test::steer_walk(backend_, game_test::always(Direction::up));
  backend_.type_at(3, enter);
  backend_.type_at(2000, PcKey{'q', 0});
  backend_.type_at(2001, enter);
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(replay_questions().at(0).chosen_direction, 0.0f);
  EXPECT_EQ(replay_questions().at(0).rows[13], "You Win!");
}

// "p" and Enter typed while the line moves wait in the queue and answer the
// replay question as soon as it is shown; every game starts from the middle.
TEST(GameWalkTypeAhead, KeysTypedDuringTheWalkAnswerTheReplayQuestion) {
  HeadlessBackend& backend = test_support::fresh_run();
  int step = 0;
  std::vector<std::pair<int, float>> starts;  // pen y and position at each game's first step
  game_test::steer_walk(backend, [&](int) {
    if (platform::framebuffer().get(470, 240) == 0)
      starts.push_back({screen::state().pen_y, game::variables().position});
    ++step;
    auto type = [&](std::string_view keys) {
      for (char ch : keys) backend.type(ch == '\n' ? enter : PcKey{static_cast<uint8_t>(ch), 0});
    };
    if (step == 50) type("p\nu\n");  // the replay answer, then the next game's choice
    if (step == 250) type("q\n");
    return Direction::up;
  });
  for (char ch : std::string("d\n"))
    backend.type(ch == '\n' ? enter : PcKey{static_cast<uint8_t>(ch), 0});
  EXPECT_EQ(platform::headless::run([] { lifecycle::program_start(game::module()); }), 0);
  EXPECT_EQ(step, 400);
  // Only the pauses took time: the two replay questions were answered at once.
  EXPECT_EQ(backend.ticks(), 2u * (55 + 18));
  ASSERT_EQ(starts.size(), 2u);
  for (const auto& [pen_y, position] : starts) {
    EXPECT_EQ(pen_y, 240);
    EXPECT_EQ(position, 0.0f);
  }
}

}  // namespace
