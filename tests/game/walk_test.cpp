#include "game/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_texts.h"
#include "game/game_variables.h"
#include "platform/pc_timer.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "tests/game/steering_clock.h"
#include "tests/support/fresh_run.h"

namespace {

using game_test::Direction;

// The field screen as the game leaves it before the walk.
platform::headless::HeadlessBackend& field_ready(game_test::DirectionPlan plan) {
  // The fresh run comes first and the steered clock last, so nothing in the setup can use up a
  // step of the plan.
  auto& backend = test_support::fresh_run();
  game::reset_variables();
  screen::set_screen_mode(12);
  screen::clear_screen();
  draw::run_draw_commands(game::texts::field_drawing);
  screen::locate_cursor(12, 1);
  screen::print_line(game::texts::stats_label);
  game_test::steer_walk(backend, std::move(plan));
  return backend;
}

std::string status_row() {
  // Twenty characters hold the 16 of "Currently more: " and a four-letter DOWN. Trailing blanks
  // are kept, so remains of a longer word would show.
  return test_support::row_text(13).substr(0, 20);
}

uint8_t pixel(int x, int y) {
  return platform::framebuffer().get(x, y);
}

int walk_to_the_end() {
  // Counting starts at 1 because the call that returns false has also made a step: 199 calls
  // return true, the 200th false.
  int steps = 1;
  while (game::walk_step()) ++steps;
  return steps;
}

void expect_marks_untouched() {
  for (int y : {39, 441})
    for (int x = 460; x <= 480; ++x) ASSERT_EQ(pixel(x, y), 15) << x << "," << y;
}

// Every painted pixel of the field lies on a mark or on the trace in column
// 470 between them, and the status texts stay in columns 1 to 20.
void expect_only_marks_trace_and_text() {
  for (int y = 0; y < 480; ++y) {
    // Text columns 1 to 20 are 8 pixels wide and cover x 0 to 159, so the scan for stray pixels
    // starts at 160.
    for (int x = 160; x < 640; ++x) {
      const uint8_t colour = pixel(x, y);
      if (colour == 0) continue;
      const bool mark = (y == 39 || y == 441) && x >= 460 && x <= 480;
      const bool trace = x == 470 && y >= 40 && y <= 440 && (colour == 10 || colour == 11);
      ASSERT_TRUE(mark || trace) << x << "," << y << " colour " << int(colour);
    }
  }
}

TEST(Walk, UpUpDownPaintsTheTraceAndCountsThePosition) {
  field_ready(game_test::pattern({Direction::up, Direction::up, Direction::down}));
  EXPECT_EQ(pixel(470, 240), 0);  // unpainted until the first step

  EXPECT_TRUE(game::walk_step());
  EXPECT_EQ(game::variables().position, 1.0f);
  EXPECT_EQ(status_row(), "Currently more: UP  ");
  EXPECT_TRUE(game::walk_step());
  EXPECT_TRUE(game::walk_step());

  // A step paints both its start and its end pixel, and the later colour wins. The two steps up
  // paint rows 240 to 238 in 10; the step down then repaints 238 and 239 in 11, leaving only 240
  // as it was.
  EXPECT_EQ(pixel(470, 240), 10);
  EXPECT_EQ(pixel(470, 239), 11);
  EXPECT_EQ(pixel(470, 238), 11);
  EXPECT_EQ(screen::state().pen_x, 470);
  EXPECT_EQ(screen::state().pen_y, 239);
  EXPECT_EQ(game::variables().position, 1.0f);
  EXPECT_EQ(screen::state().drawing_colour, 11);
  EXPECT_EQ(screen::state().cursor_row, 14);
  EXPECT_EQ(screen::state().cursor_column, 1);
}

TEST(Walk, StatusShowsDownAtZeroAndBelow) {
  field_ready(game_test::pattern({Direction::up, Direction::down, Direction::down}));
  game::walk_step();
  EXPECT_EQ(status_row(), "Currently more: UP  ");
  game::walk_step();
  EXPECT_EQ(game::variables().position, 0.0f);
  EXPECT_EQ(status_row(), "Currently more: DOWN");
  game::walk_step();
  EXPECT_EQ(game::variables().position, -1.0f);
  EXPECT_EQ(status_row(), "Currently more: DOWN");
  EXPECT_EQ(game::variables().trend_text, "DOWN");
}

TEST(Walk, TwoBlanksOfUpCoverAnEarlierDown) {
  field_ready(game_test::pattern({Direction::down, Direction::up, Direction::up}));
  // The positions are -1, 0 and 1, so the text turns from DOWN to UP only at the third step.
  // Without the two blanks the row would end in "UPWN".
  for (int i = 0; i < 3; ++i) game::walk_step();
  EXPECT_EQ(test_support::row_text(13).substr(0, 24), "Currently more: UP      ");
}

TEST(Walk, EndsExactlyAtTheTopOneRowBelowTheMark) {
  field_ready(game_test::always(Direction::up));
  EXPECT_EQ(walk_to_the_end(), 200);
  EXPECT_EQ(game::variables().position, 200.0f);
  EXPECT_EQ(screen::state().pen_y, 40);
  EXPECT_EQ(pixel(470, 40), 10);
  EXPECT_EQ(pixel(470, 240), 10);
  EXPECT_EQ(status_row(), "Currently more: UP  ");
  expect_marks_untouched();
  expect_only_marks_trace_and_text();
}

TEST(Walk, EndsExactlyAtTheBottomOneRowAboveTheMark) {
  field_ready(game_test::always(Direction::down));
  EXPECT_EQ(walk_to_the_end(), 200);
  EXPECT_EQ(game::variables().position, -200.0f);
  EXPECT_EQ(screen::state().pen_y, 440);
  EXPECT_EQ(pixel(470, 440), 11);
  EXPECT_EQ(status_row(), "Currently more: DOWN");
  expect_marks_untouched();
  expect_only_marks_trace_and_text();
}

// A wandering walk: the trace stays between the marks, the walk stops at an
// end and never beyond, and the pixel under the pen has the last step's colour.
TEST(Walk, AWanderingWalkStaysBetweenTheMarks) {
  // One round moves the position by 1, 0, -1, 0, 1, 0, -1, -2, -1 from where it began, a net loss
  // of 1. The lowest point comes at the eighth step, which is why the walk ends inside a round.
  const std::vector<Direction> wander = {Direction::up,   Direction::down, Direction::down,
                                         Direction::up,   Direction::up,   Direction::down,
                                         Direction::down, Direction::down, Direction::up};
  field_ready(game_test::pattern(wander));
  int steps = 0;
  float lowest = 0;
  bool going_on = true;
  while (going_on) {
    going_on = game::walk_step();
    ++steps;
    const float position = game::variables().position;
    // The minimum is kept over all steps, so a walk that passed -200 and came back would still
    // fail.
    lowest = std::min(lowest, position);
    const uint8_t expected = game::variables().step_direction == 1.0f ? 10 : 11;
    ASSERT_EQ(pixel(470, screen::state().pen_y), expected);
    ASSERT_EQ(screen::state().pen_y, 240 - static_cast<int>(position));
  }
  EXPECT_EQ(game::variables().position, -200.0f);
  EXPECT_EQ(lowest, -200.0f);
  EXPECT_EQ(steps, 198 * 9 + 8);  // -198 after 198 rounds, then down to -200
  expect_marks_untouched();
  expect_only_marks_trace_and_text();
}

// A step whose trend is unchanged need not print the status line again, but
// only while the line still stands as the last step left it: whatever else
// changed it, its cells, the cursor, the colour or the trace drawn across it,
// the next step prints it again as every step did.
TEST(Walk, TheStatusLineIsPrintedAgainWhenAnythingElseChangedIt) {
  struct Case {
    const char* what;
    void (*change)();
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"its cells overwritten",
       [] {
         screen::locate_cursor(13, 1);
         screen::print_text("xxxxxxxxxxxxxxxxxxxx");
         screen::locate_cursor(14, 1);
       }},
      {"the text window cleared", [] { screen::write_char(12); }},
      {"the cursor moved", [] { screen::locate_cursor(20, 5); }},
      {"the colour changed", [] { screen::set_foreground_colour(4); }},
      {"the pen inside the status line",
       [] { screen::state().pen_x = 100, screen::state().pen_y = 200; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field_ready(game_test::always(Direction::up));
    for (int step = 0; step < 4; ++step) {
      ASSERT_TRUE(game::walk_step());
      c.change();
    }
    ASSERT_TRUE(game::walk_step());
    EXPECT_EQ(status_row(), "Currently more: UP  ");
    // The "C" of "Currently" in the colour the text is printed in.
    uint8_t ink = 0;
    for (int y = 192; y < 208; ++y)
      for (int x = 0; x < 8; ++x) ink = std::max(ink, pixel(x, y));
    EXPECT_EQ(ink, screen::state().foreground);
    EXPECT_EQ(screen::state().cursor_row, 14);
    EXPECT_EQ(screen::state().cursor_column, 1);
  }
}

// Paced, a walk runs at its rate on virtual time and its clock moves on in
// whole timer ticks with its steps; given the same readings unpaced, it
// paints the same field.
TEST(Walk, PacedWalkPaintsWhatItsReadingsPaintUnpaced) {
  auto& backend = field_ready(game_test::always(Direction::up));
  const uint64_t start = ((12 * 60 + 34) * 60 + 56) * uint64_t{1'000'000};
  backend.set_clock(
      [&] { return platform::time_of_day_at(start + backend.steady_nanoseconds() / 1000); });
  clock_random::set_pace(9000);
  std::vector<platform::TimeOfDay> readings;
  int paced_steps = 0;
  bool going_on = true;
  while (going_on) {
    going_on = game::walk_step();
    ++paced_steps;
    // The step's own reading, which the clock keeps until the next step.
    const auto hundredths = std::lround(clock_random::seconds_since_midnight() * 100.0);
    readings.push_back(platform::time_of_day_at(static_cast<uint64_t>(hundredths) * 10'000));
  }
  const clock_random::PaceRun run = clock_random::pace_run();
  clock_random::set_pace(0);
  EXPECT_EQ(run.steps, static_cast<uint64_t>(paced_steps));
  const uint64_t due = clock_random::step_offset(run.steps - 1, 9000);
  EXPECT_GE(run.last_step - run.start, due);
  EXPECT_LT(run.last_step - run.start, due + run.batch);  // the last refresh's batch
  expect_only_marks_trace_and_text();
  platform::Picture paced;
  platform::framebuffer().copy_to(paced);
  const float paced_end = game::variables().position;

  auto& replay = field_ready(game_test::always(Direction::up));
  size_t next = 0;
  replay.set_clock([&] { return readings.at(next++); });
  EXPECT_EQ(walk_to_the_end(), paced_steps);
  EXPECT_EQ(game::variables().position, paced_end);
  platform::Picture unpaced;
  platform::framebuffer().copy_to(unpaced);
  EXPECT_TRUE(paced.pixels == unpaced.pixels);
}

}  // namespace
