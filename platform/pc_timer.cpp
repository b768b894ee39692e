#include "platform/pc_timer.h"

namespace platform {

std::chrono::nanoseconds tick_offset(uint64_t count) {
  // In timer input cycles; 64 bits last for millennia of ticks.
  const uint64_t cycles = count * timer_divisor;
  return std::chrono::seconds(cycles / timer_hertz) +
         std::chrono::nanoseconds((cycles % timer_hertz) * 1'000'000'000 / timer_hertz);
}

uint64_t ticks_by(std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return 0;
  // An estimate from whole seconds and the rest (no overflow for centuries),
  // then put right against tick_offset's own rounding.
  const auto nanoseconds = static_cast<uint64_t>(elapsed.count());
  const uint64_t cycles = nanoseconds / 1'000'000'000 * timer_hertz +
                          nanoseconds % 1'000'000'000 * timer_hertz / 1'000'000'000;
  uint64_t count = cycles / timer_divisor;
  while (tick_offset(count + 1) <= elapsed) ++count;
  while (count > 0 && tick_offset(count) > elapsed) --count;
  return count;
}

uint64_t microseconds_since_midnight(const TimeOfDay& time) {
  const uint64_t seconds =
      (static_cast<uint64_t>(time.hours) * 60 + static_cast<uint64_t>(time.minutes)) * 60 +
      static_cast<uint64_t>(time.seconds);
  return seconds * 1'000'000 + static_cast<uint64_t>(time.hundredths) * 10'000 +
         static_cast<uint64_t>(time.microseconds);
}

TimeOfDay time_of_day_at(uint64_t microseconds) {
  const uint64_t seconds = microseconds / 1'000'000;
  const uint64_t within = microseconds % 1'000'000;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60), static_cast<int>(within / 10'000),
          static_cast<int>(within % 10'000)};
}

}  // namespace platform
