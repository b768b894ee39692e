// The cost of the game's drawing strings in mode 12 on the headless backend
// (walk_bench has the status line's pixel writes to compare them with).

#include <benchmark/benchmark.h>

#include "game/game_texts.h"
#include "platform/platform.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace {

void start_mode_12() {
  test_support::fresh_run();
  screen::set_screen_mode(12);
}

void place_pen(int16_t x, int16_t y) {
  screen::state().pen_x = x;
  screen::state().pen_y = y;
}

void field(benchmark::State& state) {
  start_mode_12();
  for (auto _ : state) {
    place_pen(320, 240);
    draw::run_draw_commands(game::texts::field_drawing);
  }
}
BENCHMARK(field);

// One step of the walk; the pen goes back to the start so it stays on screen.
void step(benchmark::State& state, screen::Text commands) {
  start_mode_12();
  for (auto _ : state) {
    place_pen(470, 240);
    draw::run_draw_commands(commands);
  }
}
BENCHMARK_CAPTURE(step, up, game::texts::step_up_drawing);
BENCHMARK_CAPTURE(step, down, game::texts::step_down_drawing);

void long_clipped_line(benchmark::State& state) {
  start_mode_12();
  for (auto _ : state) {
    place_pen(-300, -200);
    draw::run_draw_commands("M900,700");
  }
}
BENCHMARK(long_clipped_line);

void full_screen_fill(benchmark::State& state) {
  start_mode_12();
  for (auto _ : state) draw::run_draw_commands("P1,15P2,15");
}
BENCHMARK(full_screen_fill);

}  // namespace

BENCHMARK_MAIN();
