// A whole game and the record: a game whose verdict is shown adds one line and
// the tally to the title; a game stopped during its walk adds nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/game.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/clock_random/walk_clock.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"
#include "services/record/record_reader.h"
#include "tests/game/steering_clock.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

using game_test::Direction;

constexpr platform::PcKey enter{13, 0};

class RecordGame : public ::testing::Test {
 protected:
  void SetUp() override {
    record::reset_session();
    record::keep_in(directory_ + "/record.csv");
  }
  void TearDown() override { record::reset_session(); }

  void type(std::string_view text) {
    for (char c : text)
      backend_.type(c == '\n' ? enter : platform::PcKey{static_cast<uint8_t>(c), 0});
  }
  int play() {
    return platform::headless::run([] { lifecycle::program_start(game::module()); });
  }
  record::RecordRead record_read() { return record::read_record(directory_ + "/record.csv"); }

  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
  test_support::TemporaryDirectory temporary_{"record_game"};
  std::string directory_ = temporary_.path();
};

TEST_F(RecordGame, TwoGamesTwoLines) {
  game_test::steer_walk(backend_, game_test::always(Direction::up));
  type("d\np\nu\nq\n");
  EXPECT_EQ(play(), 0);
  const record::RecordRead read = record_read();
  ASSERT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.damaged_lines, 0);
  EXPECT_EQ(read.games[0].chosen, record::Direction::down);
  EXPECT_EQ(read.games[0].end, 200);
  EXPECT_FALSE(read.games[0].won);
  EXPECT_EQ(read.games[0].steps, 200);  // straight up
  EXPECT_EQ(read.games[1].chosen, record::Direction::up);
  EXPECT_TRUE(read.games[1].won);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 2 won");
}

TEST_F(RecordGame, AGameStoppedDuringItsWalkIsNotRecorded) {
  // Ctrl+Break goes down at the 300th step of a walk that wanders.
  game_test::steer_walk(backend_, [this](int step) {
    if (step == 300) backend_.press({platform::KeyKind::pause, true, false, false});
    return step % 3 == 0 ? Direction::down : Direction::up;
  });
  backend_.set_console(true, false);  // no key wait after the stop
  type("d\n");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(backend_.stdout_text().find("*Break*"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/record.csv"));
  EXPECT_EQ(backend_.title(), "");
}

// Under the kernel's source the machine's bytes decide every step: a draw of
// exactly one half goes up, as the generator's does, and the one below it down.
TEST_F(RecordGame, TheKernelsBytesDecideTheWalkAndTheLineSaysSo) {
  clock_random::set_random_source(clock_random::RandomSource::kernel);
  struct Case {
    std::vector<uint8_t> bytes;
    int64_t steps;
    int end;
  };
  const Case cases[] = {
      {{0x80, 0x00, 0x00}, 200, 200},
      {{0x7f, 0xff, 0xff}, 200, -200},
      // Up, down, up, over again: the first up of the 200th round reaches the top.
      {{0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0xff, 0xff, 0xff}, 598, 200},
  };
  for (const Case& c : cases) {
    auto& backend = test_support::fresh_run();
    backend.set_random_bytes(c.bytes);
    for (const platform::PcKey key :
         {platform::PcKey{'u', 0}, enter, platform::PcKey{'q', 0}, enter})
      backend.type(key);
    EXPECT_EQ(platform::headless::run([] { lifecycle::program_start(game::module()); }), 0);
    const record::GameLine game = record_read().games.back();
    EXPECT_EQ(game.steps, c.steps);
    EXPECT_EQ(game.end, c.end);
    EXPECT_EQ(game.source, record::RandomSource::kernel);
    EXPECT_FALSE(game.clock.replayable);
  }
  EXPECT_EQ(record_read().games.size(), std::size(cases));
  clock_random::set_random_source(clock_random::RandomSource::generator);
}

// Paced, the line carries what a replay needs: the tick the walk's clock read
// at its start (12:00:00.00, the headless clock's), its phase and the
// generator's low byte; unless the kernel's bytes drew the steps.
TEST_F(RecordGame, APacedGameCarriesItsReplayDataUnlessTheKernelDrew) {
  clock_random::set_pace(9000);
  for (const auto source :
       {clock_random::RandomSource::generator, clock_random::RandomSource::kernel}) {
    auto& backend = test_support::fresh_run();
    clock_random::set_random_source(source);
    backend.set_random_bytes({0x80, 0x00, 0x00});
    for (const platform::PcKey key :
         {platform::PcKey{'u', 0}, enter, platform::PcKey{'q', 0}, enter})
      backend.type(key);
    EXPECT_EQ(play(), 0);
    const record::GameLine game = record_read().games.back();
    const bool generator = source == clock_random::RandomSource::generator;
    EXPECT_EQ(game.clock.replayable, generator);
    if (generator) {
      const clock_random::WalkClockRead start =
          clock_random::read_at(uint64_t{12 * 3600} * 1'000'000, 9000);
      EXPECT_EQ(game.clock.start.tick, 786'521);
      EXPECT_EQ(game.clock.start.tick, start.tick);
      EXPECT_EQ(game.clock.start.phase, start.phase);
      EXPECT_EQ(game.clock.seed_low, 327680 & 0xFF);
      EXPECT_TRUE(game.clock.rereads.empty());
    }
  }
  clock_random::set_random_source(clock_random::RandomSource::generator);
  clock_random::set_pace(0);
}

}  // namespace
