#pragma once
// The time of day as the PC's system timer keeps it: whole ticks since
// midnight, 1,193,182 / 65,536 a second, with the hours, minutes, seconds and
// hundredths worked out from the tick count, so that the hundredths advance
// in steps of 5 or 6.

#include <cstdint>

#include "platform/platform.h"

namespace clock_random {

// The whole ticks since midnight at `time` (0 to 1,573,042).
uint32_t ticks_since_midnight(const platform::TimeOfDay& time);

// The time of day that `ticks` ticks since midnight make, to the hundredth.
platform::TimeOfDay time_of_ticks(uint32_t ticks);

// The time of day read through the timer: the start of the tick `time` is in.
platform::TimeOfDay timer_time_of_day(const platform::TimeOfDay& time);

}  // namespace clock_random
