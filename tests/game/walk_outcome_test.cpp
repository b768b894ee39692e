// A seeded walk's end worked out without a screen is the end the game's own
// walk reaches, step for step, on the same seed.

#include "game/walk_outcome.h"

#include <gtest/gtest.h>

#include "game/game_variables.h"
#include "game/walk.h"
#include "services/clock_random/random_source.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace {

clock_random::WalkSeed seed_of(uint8_t first) {
  clock_random::WalkSeed seed;
  // Each byte is 7 more than the one before, wrapping at 256: `first` 1 gives 1, 8, 15 and so on.
  for (size_t i = 0; i < seed.bytes.size(); ++i)
    seed.bytes[i] = static_cast<uint8_t>(first + 7 * i);
  return seed;
}

TEST(WalkOutcome, TheGamesWalkEndsWhereTheOutcomeSays) {
  int ends_up = 0;
  for (uint8_t first = 1; first <= 6; ++first) {
    const clock_random::WalkSeed seed = seed_of(first);
    const game::WalkOutcome outcome = game::seeded_walk_outcome(seed);
    // An end of 0 means the walk was cut short, which would leave nothing to compare.
    ASSERT_NE(outcome.end, 0);

    test_support::fresh_run();
    game::reset_variables();
    screen::set_screen_mode(12);
    clock_random::begin_seeded_walk(seed);
    const int64_t steps = game::walk();
    clock_random::end_seeded_walk();
    EXPECT_EQ(steps, outcome.steps) << int(first);
    EXPECT_EQ(game::variables().position, static_cast<float>(outcome.end)) << int(first);
    ends_up += outcome.end == 200;
  }
  // Both ends must turn up among the six seeds, so an outcome that always named the same end could
  // not pass.
  EXPECT_GT(ends_up, 0);
  EXPECT_LT(ends_up, 6);
}

TEST(WalkOutcome, AWalkCutShortByItsBoundHasNoEnd) {
  // Either end is 200 single steps from the middle, so a bound of 199 cuts the walk short whatever
  // the seed.
  const game::WalkOutcome outcome = game::seeded_walk_outcome(seed_of(1), 199);
  EXPECT_EQ(outcome.end, 0);
  EXPECT_EQ(outcome.steps, 199);
}

}  // namespace
