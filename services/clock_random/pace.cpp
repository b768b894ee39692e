#include "services/clock_random/pace.h"

#include <algorithm>

#include "platform/platform.h"
#include "services/clock_random/walk_clock.h"

namespace clock_random {
namespace {

constexpr uint64_t nanoseconds_a_second = 1'000'000'000;
constexpr uint64_t restart_gap = 100'000'000;  // later than this, a step starts a new run
// The longest batch: a display slower than 20 pictures a second (or one that
// tells a wrong rate) still sees the line move in small strides.
constexpr uint64_t longest_batch = 50'000'000;

PaceRun& run = the_pace_run;

}  // namespace

int the_pace = 0;
PaceRun the_pace_run;

void set_pace(int rate) {
  the_pace = rate < 0 ? 0 : rate > max_pace ? max_pace : rate;
  reset_walk_clock();
  restart_pace();
}

void restart_pace() {
  run = PaceRun{};
}

uint64_t step_offset(uint64_t step, int rate) {
  const auto per_second = static_cast<uint64_t>(rate);
  // Whole seconds are split off to keep the product small: step 13,500 at 9,000 a second gives 1 s
  // + 4,500 x 10^9 / 9,000 ns = 1.5 s.
  return step / per_second * nanoseconds_a_second +
         step % per_second * nanoseconds_a_second / per_second;
}

void wait_for_timed_step(bool (*stop_pending)()) {
  uint64_t now = platform::steady_nanoseconds();
  const bool new_run = run.steps == 0 || now < run.start ||
                       now > run.start + step_offset(run.steps, the_pace) + restart_gap;
  if (new_run) {
    run.start = now;
    run.steps = 0;
    run.batch = std::clamp<uint64_t>(platform::refresh_nanoseconds(), 1, longest_batch);
  }
  walk_clock_step(new_run);
  const uint64_t due = run.start + step_offset(run.steps, the_pace);
  if (due > now) {
    const uint64_t wake_at = run.start + (due - run.start + run.batch - 1) / run.batch * run.batch;
    while (now < wake_at) {
      const uint32_t seen = platform::wake_count();
      if (stop_pending != nullptr && stop_pending()) break;
      platform::wait_until(seen, wake_at);
      now = platform::steady_nanoseconds();
    }
  }
  ++run.steps;
  run.last_step = now;
}

}  // namespace clock_random
