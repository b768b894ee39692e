// The kernel's source: each draw is 24 of the machine's random bits, taken
// from a buffer, while the generator runs on as before.

#include "services/clock_random/random_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "services/clock_random/clock_random.h"

namespace {

using clock_random::RandomSource;

// A multiple of three, so whole draws use up a buffer exactly and none spans two fetches.
constexpr uint64_t buffer_bytes = 4095;  // 1,365 draws of three bytes

class KernelSource : public testing::Test {
 protected:
  void SetUp() override {
    clock_random::reset_random_state();
    clock_random::set_random_source(RandomSource::kernel);
  }
  // The chosen source outlasts the fixture, so it is put back for tests that expect draws from the
  // seed.
  void TearDown() override { clock_random::set_random_source(RandomSource::generator); }

  // Initialised as the fixture is constructed, so the backend is installed before SetUp runs.
  platform::headless::HeadlessBackend& backend_ = platform::headless::install();
};

TEST_F(KernelSource, EachDrawIsThreeBytesOverTwoToThe24) {
  // The first byte of each three is the highest: 0x80, 0x00, 0x00 is 8388608, which over 16777216
  // gives 0.5.
  backend_.set_random_bytes({0x80, 0x00, 0x00, 0x7f, 0xff, 0xff, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff,
                             0x00, 0x00, 0x00, 0x12, 0x34, 0x56});
  // Exact in single precision: 24 bits over 2^24.
  const float draws[] = {
      0.5f, 8388607.0f / 16777216.0f, 1.0f / 16777216.0f, 16777215.0f / 16777216.0f,
      0.0f, 0x123456 / 16777216.0f};
  for (const float draw : draws) EXPECT_EQ(clock_random::next_random(), draw);
}

// A reseed leaves the seed's low byte alone, so the final seeds agree only if kernel draws also
// step the generator.
TEST_F(KernelSource, TheGeneratorAndItsReseedsRunOnAsUnderTheClock) {
  std::vector<uint32_t> seeds;
  for (const RandomSource source : {RandomSource::generator, RandomSource::kernel}) {
    clock_random::set_random_source(source);
    clock_random::reset_random_state();
    for (int i = 0; i < 300; ++i) {
      clock_random::reseed_random(43200.5 + i);
      clock_random::next_random();
    }
    seeds.push_back(clock_random::random_state().seed);
  }
  EXPECT_EQ(seeds[0], seeds[1]);
}

TEST_F(KernelSource, TheBytesAreFetchedABufferAtATime) {
  clock_random::next_random();
  EXPECT_EQ(backend_.random_bytes_given(), buffer_bytes);
  // With the draw above this makes 1,365, which empties the first buffer; the next draw has to
  // fetch again.
  for (uint64_t i = 1; i < buffer_bytes / 3; ++i) clock_random::next_random();
  EXPECT_EQ(backend_.random_bytes_given(), buffer_bytes);
  clock_random::next_random();
  EXPECT_EQ(backend_.random_bytes_given(), 2 * buffer_bytes);
  // The program's start forgets what is left, and the generator takes none.
  clock_random::reset_random_state();
  // The second buffer still had 1,364 draws in it, so a third fetch shows that the reset dropped
  // them.
  clock_random::next_random();
  EXPECT_EQ(backend_.random_bytes_given(), 3 * buffer_bytes);
  clock_random::set_random_source(RandomSource::generator);
  clock_random::reset_random_state();
  // More draws than one buffer holds, so even leftover bytes could not hide a fetch.
  for (int i = 0; i < 2000; ++i) clock_random::next_random();
  EXPECT_EQ(backend_.random_bytes_given(), 3 * buffer_bytes);
}

TEST_F(KernelSource, AMachineWithoutRandomBytesEndsTheProgramSayingWhy) {
  backend_.refuse_random_bytes();
  testing::internal::CaptureStderr();
  // SetUp's reset left no buffered bytes, so this first draw must ask the backend and meets the
  // refusal.
  EXPECT_EQ(platform::headless::run([] { clock_random::next_random(); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mind-nudge: the machine's random source gives no bytes\n");
}

}  // namespace
