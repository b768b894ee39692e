// The paced walk's clock on the headless backend's virtual time: read at the
// walk's start, it moves on with the steps, one tick every pace x 65,536 /
// 1,193,182 steps, whatever the steps' real timing; a hold or stall reads it
// afresh; and a replay of its data gives every step's reading again.

#include "services/clock_random/walk_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"

namespace {

using clock_random::WalkClockData;
using clock_random::WalkClockRead;

constexpr uint64_t one_second = 1'000'000;  // in microseconds of the time of day

class WalkClock : public testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::headless::install();
    backend->start_ticks();
    clock_random::reset_random_state();
    clock_random::set_pace(9000);
  }
  void TearDown() override { clock_random::set_pace(0); }

  // Runs `count` paced steps, noting each one's tick.
  std::vector<int64_t> step_ticks(int count) {
    std::vector<int64_t> ticks;
    for (int i = 0; i < count; ++i) {
      clock_random::wait_for_step(nullptr);
      ticks.push_back(clock_random::walk_clock_tick());
    }
    return ticks;
  }

  platform::headless::HeadlessBackend* backend = nullptr;
};

// The indexes of the steps whose tick differs from the step's before.
std::vector<int> tick_changes(const std::vector<int64_t>& ticks) {
  std::vector<int> changes;
  for (size_t k = 1; k < ticks.size(); ++k)
    if (ticks[k] != ticks[k - 1]) changes.push_back(static_cast<int>(k));
  return changes;
}

TEST(WalkClockRead, TickAndPhaseOfATimeOfDay) {
  struct Case {
    uint64_t microseconds;
    int pace;
    WalkClockRead read;
  };
  const Case cases[] = {
      {0, 9000, {0, 0}},
      // One second is 18.2065 ticks: 0.2065 of a tick of 9,000 x 65,536.
      {one_second, 9000, {18, 121'806'000}},
      {one_second, 1, {18, 13'534}},
      {86'399'999'999, 9000, {1'573'042, 398'581'261}},  // the day's last tick
      {86'399'999'999, clock_random::max_pace, {1'573'042, 44'286'806'818}},
  };
  for (const Case& c : cases) {
    const WalkClockRead read = clock_random::read_at(c.microseconds, c.pace);
    EXPECT_EQ(read.tick, c.read.tick) << c.microseconds << " at " << c.pace;
    EXPECT_EQ(read.phase, c.read.phase) << c.microseconds << " at " << c.pace;
  }
  EXPECT_EQ(clock_random::ticks_a_day, 1'573'043);
}

// From 00:00:01 at 9,000 steps a second the walk's first step reads tick 18
// with its phase, and the tick moves on at steps 393, 887, 1381 and 1876
// (494.3 steps a tick), though the steps run in millisecond batches.
TEST_F(WalkClock, TicksMoveOnWithTheSteps) {
  backend->run_clock_from(one_second);
  clock_random::begin_walk();
  const std::vector<int64_t> ticks = step_ticks(2000);
  EXPECT_EQ(ticks.front(), 18);
  EXPECT_EQ(ticks.back(), 22);
  EXPECT_EQ(tick_changes(ticks), (std::vector<int>{393, 887, 1381, 1876}));
  const WalkClockData& data = clock_random::walk_clock_data();
  EXPECT_TRUE(data.replayable);
  EXPECT_EQ(data.start.tick, 18);
  EXPECT_EQ(data.start.phase, 121'806'000);
  EXPECT_EQ(data.seed_low, 327680 & 0xFF);
  EXPECT_TRUE(data.rereads.empty());
}

// A lag shorter than a tenth of a second is caught up without a new reading:
// the ticks are the same step for step as without it.
TEST_F(WalkClock, ALagCaughtUpLeavesTheReadingsAlone) {
  backend->run_clock_from(one_second);
  clock_random::begin_walk();
  const std::vector<int64_t> steady = step_ticks(3000);

  backend = &platform::headless::install();
  backend->start_ticks();
  clock_random::set_pace(9000);
  backend->run_clock_from(one_second);
  clock_random::begin_walk();
  std::vector<int64_t> lagged = step_ticks(1000);
  backend->advance_ticks(1);  // 55 ms on: steps due meanwhile run at once
  const std::vector<int64_t> rest = step_ticks(2000);
  lagged.insert(lagged.end(), rest.begin(), rest.end());
  EXPECT_EQ(lagged, steady);
  EXPECT_TRUE(clock_random::walk_clock_data().rereads.empty());
}

// Each step's count adds 1,193,182 against pace x 65,536 a tick: at one step
// a second a step passes 18 or 19 ticks; a start just before a tick's end
// moves on at the next step.
TEST_F(WalkClock, TicksOfAReplayedStart) {
  struct Case {
    int pace;
    int64_t phase;
    std::vector<int64_t> ticks;  // of the first steps, from tick 100
  };
  const Case cases[] = {
      {1, 0, {100, 118, 136, 154, 172, 191}},
      {9000, 9000 * 65'536 - 1, {100, 101, 101}},
      {596'591, 0, {100, 100, 100}},  // exactly 32,768 steps a tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pace);
    ASSERT_TRUE(clock_random::replay_walk({true, {100, c.phase}, 0, {}}, c.pace, false));
    clock_random::begin_walk();
    EXPECT_EQ(step_ticks(static_cast<int>(c.ticks.size())), c.ticks);
    clock_random::end_replay();
  }
  ASSERT_TRUE(clock_random::replay_walk({true, {100, 0}, 0, {}}, 596'591, false));
  clock_random::begin_walk();
  EXPECT_EQ(tick_changes(step_ticks(70'000)), (std::vector<int>{32'768, 65'536}));
  clock_random::end_replay();
}

// Past the day's last tick the clock starts again from 0, as the real clock
// does at midnight; the readings go from 23:59:59.96 to 0.
TEST_F(WalkClock, MidnightStartsTheTicksAgain) {
  backend->run_clock_from(86'399'999'000);
  clock_random::begin_walk();
  const std::vector<int64_t> ticks = step_ticks(171);
  EXPECT_EQ(ticks[169], 1'573'042);
  EXPECT_EQ(clock_random::seconds_since_midnight(), 0.0f);
  EXPECT_EQ(ticks[170], 0);
  EXPECT_EQ(tick_changes(ticks), (std::vector<int>{170}));
  ASSERT_TRUE(clock_random::replay_walk({true, {1'573'042, 387'853'362}, 0, {}}, 9000, false));
  clock_random::begin_walk();
  std::vector<int64_t> replayed = step_ticks(170);
  EXPECT_EQ(clock_random::seconds_since_midnight(), 86399.96f);
  replayed.push_back(step_ticks(1).front());
  EXPECT_EQ(replayed, ticks);
}

// A step more than a tenth of a second late (a hold, a stalled machine)
// reads the real clock afresh, and the re-read is part of the walk's data;
// the replay gives the same ticks without waiting.
TEST_F(WalkClock, AStallRereadsAndTheReplayFollows) {
  clock_random::set_pace(1000);
  backend->run_clock_from(2 * one_second);
  clock_random::random_state().seed = 0x123456;
  clock_random::begin_walk();
  std::vector<int64_t> ticks = step_ticks(100);
  backend->advance_ticks(2);  // to 164.8 ms: step 101 is 64.8 ms late, caught up
  const std::vector<int64_t> caught_up = step_ticks(1);
  ticks.push_back(caught_up.front());
  backend->advance_ticks(3);  // and now well over a tenth of a second late
  const uint64_t stalled_at = 2 * one_second + backend->steady_nanoseconds() / 1000;
  const std::vector<int64_t> rest = step_ticks(400);
  ticks.insert(ticks.end(), rest.begin(), rest.end());

  const WalkClockData data = clock_random::walk_clock_data();
  EXPECT_EQ(data.start.tick, clock_random::read_at(2 * one_second, 1000).tick);
  EXPECT_EQ(data.seed_low, 0x56);
  ASSERT_EQ(data.rereads.size(), 1u);
  EXPECT_EQ(data.rereads[0].step, 102);
  const WalkClockRead reread = clock_random::read_at(stalled_at, 1000);
  EXPECT_EQ(data.rereads[0].read.tick, reread.tick);
  EXPECT_EQ(data.rereads[0].read.phase, reread.phase);
  EXPECT_EQ(ticks[101], reread.tick);

  clock_random::random_state().seed = 0;
  const uint64_t before = backend->steady_nanoseconds();
  ASSERT_TRUE(clock_random::replay_walk(data, 1000, false));
  clock_random::begin_walk();
  EXPECT_EQ(step_ticks(static_cast<int>(ticks.size())), ticks);
  EXPECT_EQ(clock_random::random_state().seed & 0xFF, 0x56u);
  EXPECT_EQ(backend->steady_nanoseconds(), before);
  EXPECT_EQ(clock_random::walk_clock_data().rereads.size(), 1u);
  clock_random::end_replay();
}

// Data that no walk of this program reads is refused, and the clock stays.
TEST_F(WalkClock, ImpossibleDataIsNotReplayed) {
  const WalkClockData good{true, {5, 6}, 7, {{2, {8, 9}}, {10, {11, 12}}}};
  ASSERT_TRUE(clock_random::replay_walk(good, 9000, false));
  clock_random::end_replay();
  std::vector<WalkClockData> bad(10, good);
  std::vector<int> paces(bad.size(), 9000);
  paces[0] = 0;
  paces[1] = clock_random::max_pace + 1;
  bad[2].start.tick = clock_random::ticks_a_day;
  bad[3].start.tick = -1;
  bad[4].start.phase = 9000 * 65'536;
  bad[5].start.phase = -1;
  bad[6].seed_low = 256;
  bad[7].rereads[0].step = 1;  // the first step reads the start
  bad[8].rereads[1].step = 2;  // two re-reads before one step
  bad[9].rereads[1].read.phase = 9000 * 65'536;
  clock_random::set_pace(500);
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_FALSE(clock_random::replay_walk(bad[i], paces[i], false)) << i;
    EXPECT_FALSE(clock_random::replay_data_fit(bad[i], paces[i], 20)) << i;
    EXPECT_EQ(clock_random::pace(), 500) << i;
    EXPECT_FALSE(clock_random::untimed_replay()) << i;
  }
  // A re-read past the walk's last step could come from no walk of its steps.
  EXPECT_TRUE(clock_random::replay_data_fit(good, 9000, 10));
  EXPECT_FALSE(clock_random::replay_data_fit(good, 9000, 9));
}

// The generator's low byte moves on alone, draw by draw, whatever the reseeds
// put above it: 256 draws bring it back.
TEST(GeneratorByte, FollowsFromTheDrawsAlone) {
  clock_random::reset_random_state();
  clock_random::random_state().seed = 0x123456;
  for (int draws = 1; draws <= 600; ++draws) {
    clock_random::reseed_random(draws * 0.37);
    clock_random::next_random();
    ASSERT_EQ(static_cast<int>(clock_random::random_state().seed & 0xFF),
              clock_random::low_byte_after(0x56, draws))
        << draws;
  }
  EXPECT_EQ(clock_random::low_byte_after(0x56, 256), 0x56);
  EXPECT_EQ(clock_random::low_byte_after(0x56, 0), 0x56);
}

}  // namespace
