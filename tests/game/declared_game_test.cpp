// A declared session's games through the whole game: each game's seed drawn
// and its whole line kept at its answer, before its walk's first step, so a
// break, a closed window or a hold during the walk changes nothing; the walk
// shown ends where the seed says; the keeper of the lines is one function.

#include "game/declared_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game/game.h"
#include "game/game_variables.h"
#include "game/walk_outcome.h"
#include "platform/backend.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"
#include "services/record/record_reader.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr platform::PcKey enter{13, 0};

std::vector<uint8_t> varied_bytes() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 997; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 + i / 7));
  return bytes;
}

class DeclaredGame : public ::testing::Test {
 protected:
  void SetUp() override {
    record::reset_session();
    record::keep_in(path_);
    clock_random::set_pace(0);
    backend_.set_random_bytes(varied_bytes());
  }
  void TearDown() override {
    record::reset_session();
    game::set_declared_game_keeper(game::keep_in_local_record);
  }

  void type(std::string_view text) {
    for (char c : text)
      backend_.type(c == '\n' ? enter : platform::PcKey{static_cast<uint8_t>(c), 0});
  }
  int play(int session_games) {
    return platform::headless::run([session_games] {
      record::declare_session(session_games);
      lifecycle::program_start(game::module());
    });
  }
  record::RecordRead record_read() const { return record::read_record(path_); }

  // Counts the walk's clock readings (one a step, unpaced) and calls `at`
  // with each reading's number from 1.
  void on_each_step(std::function<void(int)> at) {
    backend_.set_clock([this, at = std::move(at)] {
      at(++steps_read_);
      return platform::TimeOfDay{12, 0, 0, 0};
    });
  }

  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
  test_support::TemporaryDirectory temporary_{"declared_game"};
  std::string path_ = temporary_.path() + "/record.csv";
  int steps_read_ = 0;
};

// The line as the seed gives it: its end, steps and verdict are the walk's.
void expect_line_of_its_seed(const record::GameLine& line) {
  EXPECT_EQ(line.source, record::RandomSource::seeded);
  const game::WalkOutcome outcome = game::seeded_walk_outcome(line.seed);
  EXPECT_EQ(line.end, outcome.end);
  EXPECT_EQ(line.steps, outcome.steps);
  EXPECT_EQ(line.won, (line.chosen == record::Direction::up) == (outcome.end == 200));
}

TEST_F(DeclaredGame, EachGameIsKeptAtItsAnswerBeforeItsWalk) {
  std::vector<size_t> games_at_first_step;
  on_each_step([&](int step) {
    if (step == 1 || game::variables().position == 0.0f)
      games_at_first_step.push_back(record_read().games.size());
  });
  type("u\np\nd\nq\n");
  EXPECT_EQ(play(3), 0);
  // At the first step of each walk its line was on the disk already.
  ASSERT_GE(games_at_first_step.size(), 2u);
  EXPECT_EQ(games_at_first_step.front(), 1u);
  EXPECT_EQ(games_at_first_step.back(), 2u);

  const record::RecordRead read = record_read();
  EXPECT_EQ(read.damaged_lines, 0);
  ASSERT_EQ(read.sessions.size(), 1u);
  EXPECT_EQ(read.sessions[0].source, record::RandomSource::seeded);
  ASSERT_EQ(read.games.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const record::GameLine& line = read.games[i];
    expect_line_of_its_seed(line);
    EXPECT_EQ(line.session_id, read.sessions[0].session_id);
    EXPECT_EQ(line.session_game, i + 1);
  }
  EXPECT_EQ(read.games[0].chosen, record::Direction::up);
  EXPECT_EQ(read.games[1].chosen, record::Direction::down);
  EXPECT_NE(read.games[0].seed, read.games[1].seed);
  // The generator's byte runs on through the seeded walk: the second game's
  // follows from the first's and its steps.
  EXPECT_EQ(read.games[0].clock.seed_low, 327680 & 0xFF);
  EXPECT_EQ(read.games[1].clock.seed_low,
            clock_random::low_byte_after(read.games[0].clock.seed_low, read.games[0].steps));
  const int wins = read.games[0].won + read.games[1].won;
  EXPECT_EQ(backend_.title(),
            "Mind-Nudge - " + std::to_string(wins) + " of 2 won - session: 2 of 3 played");
}

// Whatever ends the program during the walk, the game is in the record as
// its seed ends it.
TEST_F(DeclaredGame, ABreakOrACloseDuringTheWalkLeavesTheGameCounted) {
  struct Case {
    const char* what;
    void (*stop)(platform::headless::HeadlessBackend& backend);
  };
  const Case cases[] = {
      {"Ctrl+Break",
       [](platform::headless::HeadlessBackend& backend) {
         backend.press({platform::KeyKind::pause, true, false, false});
       }},
      {"the window closed", [](platform::headless::HeadlessBackend&) { platform::request_quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path_);
    auto& backend = test_support::fresh_run();
    record::reset_session();
    record::keep_in(path_);
    backend.set_random_bytes(varied_bytes());
    backend.set_console(true, false);  // no key wait after the stop
    steps_read_ = 0;
    backend.set_clock([this, &backend, &c] {
      if (++steps_read_ == 150) c.stop(backend);
      return platform::TimeOfDay{12, 0, 0, 0};
    });
    for (const platform::PcKey key : {platform::PcKey{'d', 0}, enter}) backend.type(key);
    EXPECT_EQ(play(10), 0);
    EXPECT_LT(steps_read_, 200);  // stopped inside the walk
    const record::RecordRead read = record_read();
    ASSERT_EQ(read.games.size(), 1u);
    expect_line_of_its_seed(read.games[0]);
    EXPECT_EQ(read.games[0].session_game, 1);
    EXPECT_EQ(backend.title(), "");  // no verdict was shown
  }
}

// A hold during a paced walk reads the clock afresh, and the walk goes on
// to the end its seed gave it at the answer.
TEST_F(DeclaredGame, AHoldDoesNotRerollTheWalk) {
  clock_random::set_pace(9000);
  backend_.run_clock_from(uint64_t{2} * 3600 * 1'000'000);  // 02:00, as at any time
  // The hold goes down once the line has moved, and a key ends it 2 s later.
  bool held = false;
  backend_.set_wait_observer([this, &held] {
    if (held || game::variables().position == 0.0f) return;
    held = true;
    backend_.press({platform::KeyKind::pause, false, false, false});
    backend_.type_at(backend_.ticks() + 40, platform::PcKey{' ', 0});
  });
  type("u\nq\n");
  EXPECT_EQ(play(5), 0);
  const record::RecordRead read = record_read();
  ASSERT_EQ(read.games.size(), 1u);
  expect_line_of_its_seed(read.games[0]);
  EXPECT_EQ(game::variables().position, static_cast<float>(read.games[0].end));
  EXPECT_EQ(clock_random::walk_clock_data().rereads.size(), 1u);  // the hold's
  clock_random::set_pace(0);
}

// The keeper is the one place a declared game's seed comes from and its line
// goes: another keeper's seed is the walk shown, and its line is its own.
std::vector<record::GameLine> kept_elsewhere;

std::optional<clock_random::WalkSeed> keep_elsewhere(record::GameLine& line) {
  clock_random::WalkSeed seed;
  seed.bytes.fill(0x5a);
  if (!game::complete_line(line, seed)) return std::nullopt;
  kept_elsewhere.push_back(line);
  return seed;
}

TEST_F(DeclaredGame, TheKeeperIsOneFunction) {
  kept_elsewhere.clear();
  game::set_declared_game_keeper(keep_elsewhere);
  type("u\nq\n");
  EXPECT_EQ(play(2), 0);
  ASSERT_EQ(kept_elsewhere.size(), 1u);
  expect_line_of_its_seed(kept_elsewhere[0]);
  EXPECT_EQ(kept_elsewhere[0].session_game, 1);
  EXPECT_EQ(game::variables().position, static_cast<float>(kept_elsewhere[0].end));
  // The local record holds the declaration alone.
  EXPECT_TRUE(record_read().games.empty());
  EXPECT_EQ(record_read().sessions.size(), 1u);
}

// Without random bytes no seed can be drawn: the game is practice, said so,
// and the session's place stays for the next game.
TEST_F(DeclaredGame, NoSeedMakesTheGamePractice) {
  backend_.refuse_random_bytes();
  type("u\nq\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(2), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mind-nudge: the machine's random source gives no bytes: this game is practice\n");
  const record::RecordRead read = record_read();
  ASSERT_EQ(read.games.size(), 1u);
  EXPECT_EQ(read.games[0].source, record::RandomSource::generator);
  EXPECT_EQ(read.games[0].session_id, "");
  EXPECT_EQ(record::session_tally().session_played, 0);
}

}  // namespace
