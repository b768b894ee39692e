// The rate limits: a burst, then the rate; keys apart; the table bounded.

#include "server/rate_limit.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(RateLimit, AKeyHasItsBurstThenItsRate) {
  server::RateLimiter limiter(2, 5);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.allow("a", start)) << i;
  EXPECT_FALSE(limiter.allow("a", start));
  EXPECT_TRUE(limiter.allow("b", start));  // another key has its own bucket
  EXPECT_FALSE(limiter.allow("a", start + milliseconds(400)));
  EXPECT_TRUE(limiter.allow("a", start + milliseconds(500)));
  EXPECT_FALSE(limiter.allow("a", start + milliseconds(600)));
  // Never more than the burst, however long it waited.
  int allowed = 0;
  for (int i = 0; i < 10; ++i) allowed += limiter.allow("a", start + std::chrono::hours(1));
  EXPECT_EQ(allowed, 5);
  EXPECT_EQ(limiter.seconds_to_wait(), 1);
}

TEST(RateLimit, AFullTableForgetsFullBucketsAndRefusesNewKeysUntilThen) {
  server::RateLimiter limiter(1, 2, 3);
  const auto start = std::chrono::steady_clock::now();
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(limiter.allow(key, start));
  EXPECT_FALSE(limiter.allow("d", start));  // no room, none refilled yet
  EXPECT_TRUE(limiter.allow("a", start));   // a known key still has its tokens
  EXPECT_TRUE(limiter.allow("d", start + std::chrono::seconds(2)));  // the full ones forgotten
}

TEST(RateLimit, NoRateLetsEverythingThrough) {
  server::RateLimiter limiter(0, 1);
  const auto now = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.allow("a", now));
}

}  // namespace
