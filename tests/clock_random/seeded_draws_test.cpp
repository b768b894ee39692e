// A seed's draws: the ChaCha20 block function against its published test
// vector, the draws taken from the key stream in order, and the seed's text.

#include "services/clock_random/seeded_draws.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/random_source.h"

namespace {

using clock_random::WalkSeed;

// The bytes 0 to 31 in rising order, all different, so that a key read in the wrong byte order
// gives a different key.
std::array<uint8_t, 32> counting_key() {
  std::array<uint8_t, 32> key{};
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
  return key;
}

// Counter and nonce are both non-zero here, which covers the inputs that the key stream test below
// leaves at zero or starts from zero.
TEST(SeededDraws, BlockFunctionGivesTheTestVectorOfItsStandard) {
  const std::array<uint8_t, 12> nonce{0, 0, 0, 9, 0, 0, 0, 0x4a, 0, 0, 0, 0};
  const std::array<uint32_t, 16> expected{0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                                          0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                                          0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                                          0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
  EXPECT_EQ(clock_random::chacha20_block(counting_key(), 1, nonce), expected);
}

// The draws advance one word at a time while whole blocks, numbered 0 to 2, are worked out
// separately for comparison. The 17th draw must therefore be word 0 of block 1. Dropping the low 8
// bits turns a word such as 0xe4e7f110 into 0xe4e7f1.
TEST(SeededDraws, EachDrawIsTheTop24BitsOfTheNextKeyStreamWord) {
  WalkSeed seed;
  seed.bytes = counting_key();
  const std::array<uint8_t, 12> zero_nonce{};
  clock_random::SeededDraws draws = clock_random::start_draws(seed);
  // Three blocks: the stream carries on from one block to the next.
  for (uint32_t block = 0; block < 3; ++block) {
    const auto words = clock_random::chacha20_block(seed.bytes, block, zero_nonce);
    for (const uint32_t word : words) ASSERT_EQ(clock_random::next_seeded_bits(draws), word >> 8);
  }
}

TEST(SeededDraws, SeedTextIsSixtyFourHexDigitsAndNothingElseParses) {
  WalkSeed seed;
  seed.bytes = counting_key();
  const std::string text = clock_random::seed_text(seed);
  EXPECT_EQ(text, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(clock_random::parse_seed(text), seed);
  // Texts of 63 and 65 digits fail, and so do two of the right length: one with capital A to F in
  // it and one of 64 spaces.
  const std::string refused[] = {"",
                                 text.substr(1),
                                 text + "0",
                                 "000102030405060708090A0B0C0D0E0F101112131415161718191a1b1c1d1e1f",
                                 "g00102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1",
                                 std::string(64, ' ')};
  for (const std::string& bad : refused) EXPECT_FALSE(clock_random::parse_seed(bad)) << bad;
}

TEST(SeededDraws, ASeededWalkDrawsFromItsSeedWhateverTheSource) {
  platform::headless::install();
  for (const auto source :
       {clock_random::RandomSource::generator, clock_random::RandomSource::kernel}) {
    clock_random::reset_random_state();
    clock_random::set_random_source(source);
    WalkSeed seed;
    seed.bytes = counting_key();
    // A second, independent state from the same seed; it must advance exactly once for each
    // next_random below to stay in step.
    clock_random::SeededDraws expected = clock_random::start_draws(seed);
    clock_random::begin_seeded_walk(seed);
    for (int i = 0; i < 40; ++i) {
      // The value differs on each pass, and 40 draws run past the 16-word block ends at 16 and 32.
      clock_random::reseed_random(12345.0 + i);  // reseeds change nothing of the draws
      // Exact equality holds because a 24-bit integer fits a float's significand and dividing by
      // 2^24 changes only the exponent.
      ASSERT_EQ(clock_random::next_random(),
                static_cast<float>(clock_random::next_seeded_bits(expected)) / 16777216.0f);
    }
    clock_random::end_seeded_walk();
    EXPECT_FALSE(clock_random::seeded_walk_active());
  }
  // The source is set outside any fixture, so the generator is put back for the tests that run
  // afterwards.
  clock_random::set_random_source(clock_random::RandomSource::generator);
}

}  // namespace
