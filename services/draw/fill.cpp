#include "services/draw/fill.h"

#include <array>
#include <bitset>
#include <cstddef>

#include "platform/platform.h"
#include "services/screen/screen.h"

namespace draw {

namespace {

using platform::max_height;
using platform::max_width;

struct Seed {
  int16_t x;
  int16_t y;
};

// Each filled span pushes at most one seed per two of its pixels for each of
// its two neighbouring rows, and every pixel is filled once: so the seeds
// waiting at any time never exceed twice the pixels of the screen, plus the
// first one.
constexpr size_t seed_capacity = 2 * max_width * max_height + 1;

// The fill's working storage, kept for the whole run.
struct FillWork {
  std::array<Seed, seed_capacity> seeds;
  size_t seed_count;
  std::bitset<max_width * max_height> filled;
  const screen::ScreenState* screen_state;
  uint8_t colour;
  uint8_t border;
};
FillWork work;

bool fillable(int x, int y) {
  const screen::ScreenState& s = *work.screen_state;
  if (!screen::inside_clip(s, x, y)) return false;
  if (work.filled[static_cast<size_t>(y * max_width + x)]) return false;
  return platform::framebuffer().get(x, y) != work.border;
}

void push(int x, int y) {
  work.seeds[work.seed_count++] = Seed{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Pushes one seed for each run of fillable pixels of row y between x0 and x1.
void push_runs(int x0, int x1, int y) {
  bool in_run = false;
  for (int x = x0; x <= x1; ++x) {
    const bool open = fillable(x, y);
    if (open && !in_run) push(x, y);
    in_run = open;
  }
}

// Fills the whole run of fillable pixels through the seed, then seeds the
// rows above and below it.
void fill_run(Seed seed) {
  if (!fillable(seed.x, seed.y)) return;
  int x0 = seed.x;
  int x1 = seed.x;
  while (fillable(x0 - 1, seed.y)) --x0;
  while (fillable(x1 + 1, seed.y)) ++x1;
  for (int x = x0; x <= x1; ++x) work.filled[static_cast<size_t>(seed.y * max_width + x)] = true;
  platform::framebuffer().fill_span(x0, x1, seed.y, work.colour);
  push_runs(x0, x1, seed.y - 1);
  push_runs(x0, x1, seed.y + 1);
}

}  // namespace

void flood_fill(int x, int y, uint8_t colour, uint8_t border) {
  work.filled.reset();
  work.seed_count = 0;
  work.screen_state = &screen::state();
  work.colour = colour;
  work.border = border;
  push(x, y);
  while (work.seed_count > 0) fill_run(work.seeds[--work.seed_count]);
}

}  // namespace draw
