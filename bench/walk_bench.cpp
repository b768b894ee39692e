// The walk's cost side by side with the cost of the status line's 2,560 pixel
// writes alone (20 cells of 8 x 16 pixels), on the headless backend; and a
// step's cost under the kernel's random source.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/game_texts.h"
#include "game/game_variables.h"
#include "game/walk.h"
#include "platform/kernel_random.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/random_source.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace {

// A standing clock whose draws drift one way, so that a walk reaches an end.
// While the clock stands, the draws repeat every 256 steps and drift by only a
// few steps per round: take the reading with the largest drift in a minute.
platform::TimeOfDay drifting_time() {
  int best_hundredths = 0;
  int best_drift = 0;
  for (int hundredths = 12 * 360000; hundredths < 12 * 360000 + 6000; ++hundredths) {
    const float reading = static_cast<float>(hundredths) / 100.0f;
    clock_random::reset_random_state();
    int drift = 0;
    for (int i = 0; i < 256; ++i) {
      clock_random::reseed_random(static_cast<double>(reading));
      drift += clock_random::next_random() >= 0.5f ? 1 : -1;
    }
    if (std::abs(drift) > std::abs(best_drift)) {
      best_drift = drift;
      best_hundredths = hundredths;
    }
  }
  const int h = best_hundredths;
  return {h / 360000, h / 6000 % 60, h / 100 % 60, h % 100};
}

platform::headless::HeadlessBackend& field_screen() {
  auto& backend = test_support::fresh_run();
  game::reset_variables();
  const platform::TimeOfDay time = drifting_time();
  clock_random::reset_random_state();
  backend.set_clock([time] { return time; });
  screen::set_screen_mode(12);
  screen::clear_screen();
  draw::run_draw_commands(game::texts::field_drawing);
  return backend;
}

void restart_walk() {
  game::variables().position = 0.0f;
  screen::state().pen_x = 470;
  screen::state().pen_y = 240;
}

void BM_StatusLinePixelWritesAlone(benchmark::State& state) {
  field_screen();
  platform::Framebuffer& picture = platform::framebuffer();
  uint8_t colour = 1;
  for (auto _ : state) {
    for (int y = 192; y < 208; ++y)
      for (int x = 0; x < 160; ++x) picture.set(x, y, colour);
    colour ^= 14;
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = 2560;
}
BENCHMARK(BM_StatusLinePixelWritesAlone);

// The same 2,560 pixels written eight at a time, as text cells are written.
void BM_StatusLineGlyphRowsAlone(benchmark::State& state) {
  field_screen();
  platform::Framebuffer& picture = platform::framebuffer();
  uint64_t pixels = 0x0F000F0F0F000F00;
  for (auto _ : state) {
    for (int y = 192; y < 208; ++y)
      for (int x = 0; x < 160; x += 8) picture.set_eight(x, y, pixels);
    pixels = ~pixels & 0x0F0F0F0F0F0F0F0F;
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = 2560;
}
BENCHMARK(BM_StatusLineGlyphRowsAlone);

void BM_StatusLine(benchmark::State& state) {
  field_screen();
  for (auto _ : state) {
    screen::locate_cursor(13, 1);
    screen::print_text("Currently more: ");
    screen::print_line("DOWN");
  }
}
BENCHMARK(BM_StatusLine);

void BM_WalkStep(benchmark::State& state) {
  field_screen();
  restart_walk();
  for (auto _ : state) {
    if (!game::walk_step()) restart_walk();
  }
}
BENCHMARK(BM_WalkStep);

// The same under the kernel's source: each step's draw is 24 of the kernel's
// random bits, fetched a buffer at a time.
void BM_WalkStepKernelSource(benchmark::State& state) {
  field_screen().take_random_bytes_from(platform::read_kernel_random);
  restart_walk();
  clock_random::set_random_source(clock_random::RandomSource::kernel);
  for (auto _ : state) {
    if (!game::walk_step()) restart_walk();
  }
  clock_random::set_random_source(clock_random::RandomSource::generator);
}
BENCHMARK(BM_WalkStepKernelSource);

void BM_WholeWalk(benchmark::State& state) {
  field_screen();
  int64_t steps = 0;
  for (auto _ : state) {
    restart_walk();
    while (game::walk_step()) ++steps;
    ++steps;
  }
  state.counters["steps_per_walk"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeWalk);

}  // namespace

BENCHMARK_MAIN();
