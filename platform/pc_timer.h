#pragma once
// The PC's system timer: an input clock of 1,193,182 Hz counted down from
// 65,536, one tick for each full count (about 18.2 a second), and the time of
// day worked out to the microsecond.

#include <chrono>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

inline constexpr uint64_t timer_hertz = 1'193'182;  // the timer's input clock
inline constexpr uint64_t timer_divisor = 65'536;   // input cycles per tick

inline constexpr uint64_t microseconds_a_day = 86'400'000'000;

// The time of tick `count` after the start, exact to the nanosecond.
std::chrono::nanoseconds tick_offset(uint64_t count);
// The ticks due by `elapsed` after the start: the last count whose
// tick_offset is not later.
uint64_t ticks_by(std::chrono::nanoseconds elapsed);

// A time of day in microseconds since midnight, and back (below one day).
uint64_t microseconds_since_midnight(const TimeOfDay& time);
TimeOfDay time_of_day_at(uint64_t microseconds);

}  // namespace platform
