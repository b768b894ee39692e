/*
 * Checks the samples of the generated beep, and that a bell can be rung and closed without audio.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/sdl/bell.h"

namespace platform::sdl {
namespace {

TEST(Bell, BeepIsASquareWaveOfTheGivenPitchAndLength) {
  const std::vector<int16_t> beep = square_wave(8000, 800, std::chrono::milliseconds(150));
  ASSERT_EQ(beep.size(), 1200u);
  // 800 Hz at 8000 samples a second: 5 samples high, then 5 low.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(beep[i] > 0, i < 5) << i;
  // 1200 samples are 120 whole periods of 10, so highs and lows cancel exactly.
  EXPECT_EQ(std::accumulate(beep.begin(), beep.end(), 0), 0);
}

TEST(Bell, WithoutAudioTheBellIsSilentAndHarmless) {
  Bell bell;
  ring_bell(bell);
  close_quiet_bell(bell);
  close_bell(bell);
  EXPECT_EQ(bell.device, 0u);
}

}  // namespace
}  // namespace platform::sdl
