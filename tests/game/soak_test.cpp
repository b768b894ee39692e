// A few hundred games in one process from piped answers, with the pauses run
// on the headless backend's virtual ticks: the heap in use must not grow.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "game/game.h"
#include "platform/platform.h"
#include "services/lifecycle/lifecycle.h"
#include "tests/game/steering_clock.h"
#include "tests/support/fresh_run.h"

namespace {

using game_test::Direction;

size_t heap_in_use() {
  return mallinfo2().uordblks;
}

// Plays `games` games answered from standard input and returns the heap in
// use when the last one asked its replay question.
size_t heap_after(int games) {
  auto& backend = test_support::fresh_run();
  std::string answers;
  for (int game = 0; game < games; ++game) answers += game % 2 == 0 ? "d\np\n" : "u\np\n";
  backend.set_stdin(answers);  // the last "p" is followed by the end of the input
  backend.set_console(false, false);
  game_test::steer_walk(backend,
                        game_test::pattern({Direction::up, Direction::up, Direction::down}));
  EXPECT_EQ(platform::headless::run([] { lifecycle::program_start(game::module()); }), 1);
  EXPECT_NE(backend.stdout_text().find("Input past end of file"), std::string::npos);
  return heap_in_use();
}

TEST(Soak, HundredsOfGamesDoNotGrowTheHeap) {
  heap_after(5);  // warm up every lazily built table
  const size_t after_few = heap_after(20);
  const size_t after_many = heap_after(400);
  // Only the piped answers and the captured output grow with the games.
  const size_t per_game_input_and_output = 8 + 64;
  EXPECT_LE(after_many, after_few + 400 * per_game_input_and_output);
}

}  // namespace
