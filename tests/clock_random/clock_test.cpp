// The clock reading, and the reseed word it gives across a whole day.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "platform/headless/headless.h"
#include "services/clock_random/clock_random.h"

namespace {

using clock_random::seconds_since_midnight;
using platform::TimeOfDay;

constexpr int hundredths_a_day = 8'640'000;

TimeOfDay time_from_hundredths(int hundredths) {
  return TimeOfDay{hundredths / 360'000, hundredths / 6'000 % 60, hundredths / 100 % 60,
                   hundredths % 100};
}

class Clock : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install().set_clock([this] { return now; });
    clock_random::reset_random_state();
  }
  TimeOfDay now;
};

TEST_F(Clock, Readings) {
  struct Case {
    TimeOfDay time;
    float seconds;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 5}, 0.05f},
      {{9, 6, 8, 0}, 32768.0f},
      {{9, 6, 8, 1}, 32768.01171875f},  // 1/256 s steps from here
      {{12, 0, 0, 50}, 43200.5f},
      {{18, 12, 16, 0}, 65536.0f},
      {{23, 59, 59, 99}, 86399.9921875f},  // 1/128 s steps
  };
  for (const Case& c : cases) {
    now = c.time;
    EXPECT_EQ(seconds_since_midnight(), c.seconds)
        << now.hours << ":" << now.minutes << ":" << now.seconds << "." << now.hundredths;
  }
}

TEST_F(Clock, StartsAgainAfterMidnight) {
  now = {23, 59, 59, 99};
  EXPECT_EQ(seconds_since_midnight(), 86399.9921875f);
  now = {0, 0, 0, 0};
  EXPECT_EQ(seconds_since_midnight(), 0.0f);
  now = {0, 0, 0, 6};
  EXPECT_EQ(seconds_since_midnight(), 0.06f);
}

// Every hundredth of the day reads as the single-precision value nearest to
// N / 100: no neighbouring float is closer. (Products of a float and 100 are
// exact in double precision, so the comparison is exact.)
TEST_F(Clock, EveryHundredthRoundsToTheNearestSingle) {
  int wrong = 0;
  for (int n = 0; n < hundredths_a_day; ++n) {
    now = time_from_hundredths(n);
    const float reading = seconds_since_midnight();
    const auto error = [n](float value) { return std::abs(static_cast<double>(value) * 100 - n); };
    const float below = std::nextafter(reading, -1.0f);
    const float above = std::nextafter(reading, 100000.0f);
    if (!(error(reading) < error(below) && error(reading) < error(above))) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// For a positive reading t with biased exponent e and fraction f, the reseed
// word is ((f >> 3) mod 65536) XOR ((e + 896) * 16 + (f >> 19)); midnight gives 0.
TEST_F(Clock, ReseedWordFollowsTheReadingAllDay) {
  now = {0, 0, 0, 0};
  clock_random::reseed_random(seconds_since_midnight());
  EXPECT_EQ(clock_random::random_state().seed >> 8, 0u);
  int wrong = 0;
  for (int n = 1; n < hundredths_a_day; ++n) {
    now = time_from_hundredths(n);
    const float reading = seconds_since_midnight();
    clock_random::reseed_random(reading);
    const uint32_t bits = std::bit_cast<uint32_t>(reading);
    const uint32_t exponent = bits >> 23;
    const uint32_t fraction = bits & 0x7FFFFF;
    const uint32_t word = ((fraction >> 3) & 0xFFFF) ^ ((exponent + 896) * 16 + (fraction >> 19));
    if (clock_random::random_state().seed >> 8 != word) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
