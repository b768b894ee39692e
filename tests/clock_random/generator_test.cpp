// The 24-bit generator and its reseed from a clock reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "services/clock_random/clock_random.h"

namespace {

using clock_random::next_random;
using clock_random::random_state;
using clock_random::reseed_random;

constexpr double two_to_24 = 16777216.0;

class Generator : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    clock_random::reset_random_state();
  }
};

TEST_F(Generator, DrawsFromTheStartingSeed) {
  struct Draw {
    float value;
    uint32_t seed;
  };
  const Draw draws[] = {{0.7055475f, 0xB49EC3}, {0.533424f, 0x888E7A}, {0.5795186f, 0x945B55}};
  EXPECT_EQ(random_state().seed, 327680u);
  for (const Draw& draw : draws) {
    EXPECT_FLOAT_EQ(next_random(), draw.value);
    EXPECT_EQ(random_state().seed, draw.seed);
  }
}

TEST_F(Generator, ReseedFromNoonAndAHalfThenDraw) {
  reseed_random(43200.5);
  EXPECT_EQ(random_state().seed, 0x58F500u);
  const float value = next_random();
  EXPECT_FLOAT_EQ(value, 0.79980105f);
  EXPECT_EQ(random_state().seed, 0xCCBFC3u);
  EXPECT_GE(value, 0.5f);
}

// The reseed replaces bits 8 to 23 with the exclusive or of the two upper
// 16-bit words of the value's pattern; the low byte and the pattern's lower
// 32 bits play no part.
TEST_F(Generator, ReseedReplacesTheUpperSixteenBits) {
  struct Case {
    double value;
    uint32_t seed;
  };
  const Case cases[] = {
      {0.0, 0x0000EF},     {-0.0, 0x8000EF},
      {1.0, 0x3FF0EF},     {std::bit_cast<double>(uint64_t{0x3FF00000FFFFFFFF}), 0x3FF0EF},
      {43200.5, 0x58F5EF},
  };
  for (const Case& c : cases) {
    random_state().seed = 0xABCDEF;
    reseed_random(c.value);
    EXPECT_EQ(random_state().seed, c.seed) << "value " << c.value;
  }
}

TEST_F(Generator, ReseedTwiceIsReseedOnce) {
  for (double value : {0.0, 0.05, 43200.5, 86399.9921875}) {
    random_state().seed = 0x123456;
    reseed_random(value);
    const uint32_t once = random_state().seed;
    reseed_random(value);
    EXPECT_EQ(random_state().seed, once) << "value " << value;
  }
}

TEST_F(Generator, ExtremeDraws) {
  random_state().seed = 0xCDF641;  // its successor is 0
  EXPECT_EQ(next_random(), 0.0f);
  EXPECT_EQ(random_state().seed, 0u);
  random_state().seed = 0xC4C4EC;  // its successor is 0xFFFFFF
  const float highest = next_random();
  EXPECT_EQ(highest, static_cast<float>(1.0 - 1.0 / two_to_24));
  EXPECT_LT(highest, 1.0f);
}

// The generator visits every 24-bit seed once before it repeats, and every
// draw is exactly seed / 2^24: below 1, and at least 0.5 just when bit 23 is set.
TEST_F(Generator, FullPeriodOfExactDraws) {
  uint64_t inexact = 0;
  uint64_t wrong_half = 0;
  uint64_t steps = 0;
  do {
    const float value = next_random();
    const uint32_t seed = random_state().seed;
    if (static_cast<double>(value) * two_to_24 != seed || value >= 1.0f) ++inexact;
    if ((value >= 0.5f) != ((seed >> 23) & 1)) ++wrong_half;
    ++steps;
  } while (random_state().seed != 327680u && steps <= (1u << 24));
  EXPECT_EQ(steps, 1u << 24);
  EXPECT_EQ(inexact, 0u);
  EXPECT_EQ(wrong_half, 0u);
}

// While the clock stands still, each reseed puts back the same upper bits and
// only the low byte carries over, so the draws repeat every 256 steps.
TEST_F(Generator, StandingClockRepeatsEvery256Draws) {
  std::vector<float> draws;
  for (int step = 0; step < 512; ++step) {
    reseed_random(43200.5);
    draws.push_back(next_random());
  }
  for (int period = 1; period < 256; ++period) {
    EXPECT_FALSE(std::equal(draws.begin(), draws.begin() + 256, draws.begin() + period))
        << "period " << period;
  }
  EXPECT_TRUE(std::equal(draws.begin(), draws.begin() + 256, draws.begin() + 256));
}

}  // namespace
