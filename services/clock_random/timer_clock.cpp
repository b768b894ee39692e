/*
 * Turns a time of day into whole timer ticks and back, dropping the fraction each way, so a time
 * comes back as the start of its tick, cut to the hundredth.
 */
#include "services/clock_random/timer_clock.h"

#include "platform/pc_timer.h"

namespace clock_random {

uint32_t ticks_since_midnight(const platform::TimeOfDay& time) {
  // Below 2^37 microseconds a day times 2^21: exact in 64 bits.
  const uint64_t microseconds = platform::microseconds_since_midnight(time);
  return static_cast<uint32_t>(microseconds * platform::timer_hertz /
                               (platform::timer_divisor * 1'000'000));
}

platform::TimeOfDay time_of_ticks(uint32_t ticks) {
  // Ticks 1, 2 and 3 give 5, 10 and 16 hundredths.
  const uint64_t hundredths =
      uint64_t{ticks} * platform::timer_divisor * 100 / platform::timer_hertz;
  return platform::time_of_day_at(hundredths * 10'000);
}

platform::TimeOfDay timer_time_of_day(const platform::TimeOfDay& time) {
  return time_of_ticks(ticks_since_midnight(time));
}

}  // namespace clock_random
