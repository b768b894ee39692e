#include "tests/program/long_walk_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/pc_timer.h"
#include "services/clock_random/clock_random.h"

namespace program_test {
namespace {

constexpr int rereads = 1'000;
constexpr int64_t steps_between = 50'000;  // within one tick at 1,000,000 steps a second

// The seed's net moves over the 256 draws that repeat while the reading of
// `tick` stands, from low byte 0 (the low byte runs through all 256 values).
int drift_of(int64_t tick) {
  const uint64_t hundredths =
      static_cast<uint64_t>(tick) * platform::timer_divisor * 100 / platform::timer_hertz;
  const float reading = static_cast<float>(hundredths) / 100.0f;
  clock_random::random_state().seed = 0;
  int drift = 0;
  for (int i = 0; i < 256; ++i) {
    clock_random::reseed_random(static_cast<double>(reading));
    drift += clock_random::next_random() >= 0.5f ? 1 : -1;
  }
  return drift;
}

// The tick whose draws balance, the first from 1,000,000.
int64_t balanced_tick() {
  int64_t tick = 1'000'000;
  while (drift_of(tick) != 0) ++tick;
  return tick;
}

}  // namespace

std::string long_walk_time(const std::string& walk_seconds) {
  // The walk ends its time after its first tick's start, within the day.
  const double start =
      static_cast<double>(balanced_tick()) * platform::timer_divisor / platform::timer_hertz;
  const auto ended = static_cast<int64_t>(start + std::strtod(walk_seconds.c_str(), nullptr));
  char text[32];
  std::snprintf(text, sizeof text, "2026-12-24 %02d:%02d:%02d", static_cast<int>(ended / 3600 % 24),
                static_cast<int>(ended / 60 % 60), static_cast<int>(ended % 60));
  return text;
}

std::string long_walk_line(const std::string& walk_seconds) {
  const int64_t tick = balanced_tick();
  const std::string read = std::to_string(tick) + ":0";
  std::string items;
  for (int i = 1; i <= rereads; ++i)
    items += (i > 1 ? ";" : "") + std::to_string(i * steps_between) + ":" + read;
  const int64_t steps = (rereads + 1) * steps_between;
  return "2," + long_walk_time(walk_seconds) + ",game,up,200,win," + std::to_string(steps) + "," +
         walk_seconds + ",1000000,clock,,,," + std::to_string(tick) + ",0,0," + items;
}

}  // namespace program_test
