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

int steps_per_second = 0;
PaceRun run;

}  // namespace

void set_pace(int rate) {
  steps_per_second = rate < 0 ? 0 : rate > max_pace ? max_pace : rate;
  reset_walk_clock();
  restart_pace();
}

int pace() {
  return steps_per_second;
}

const PaceRun& pace_run() {
  return run;
}

void restart_pace() {
  run = PaceRun{};
}

uint64_t step_offset(uint64_t step, int rate) {
  const auto per_second = static_cast<uint64_t>(rate);
  return step / per_second * nanoseconds_a_second +
         step % per_second * nanoseconds_a_second / per_second;
}

void wait_for_step(bool (*stop_pending)()) {
  if (steps_per_second == 0) return;
  if (untimed_replay()) {
    walk_clock_step(false);
    ++run.steps;
    return;
  }
  uint64_t now = platform::steady_nanoseconds();
  const bool new_run = run.steps == 0 || now < run.start ||
                       now > run.start + step_offset(run.steps, steps_per_second) + restart_gap;
  if (new_run) {
    run.start = now;
    run.steps = 0;
    run.batch = std::clamp<uint64_t>(platform::refresh_nanoseconds(), 1, longest_batch);
  }
  walk_clock_step(new_run);
  const uint64_t due = run.start + step_offset(run.steps, steps_per_second);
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
