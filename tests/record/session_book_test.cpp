#include "services/record/session_book.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Ids as the book makes them, and others next to them that were never put in.
uint64_t kept_id(int n) {
  return record::session_key("session-" + std::to_string(n));
}
uint64_t other_id(int n) {
  return record::session_key("other-" + std::to_string(n));
}

TEST(ClosedSessions, HoldEveryIdPutInThroughEveryGrowthAndNoOther) {
  record::IdSet set;
  EXPECT_FALSE(set.contains(kept_id(0)));
  constexpr int count = 200000;  // every table grows many times over
  for (int n = 0; n < count; ++n) {
    set.insert(kept_id(n));
    if (n % 3 == 0) set.insert(kept_id(n));  // again: still one
  }
  for (int n = 0; n < count; ++n) {
    ASSERT_TRUE(set.contains(kept_id(n))) << n;
    ASSERT_FALSE(set.contains(other_id(n))) << n;
  }
}

TEST(ClosedSessions, TakeIdsThatShareTheirLowOrHighBits) {
  record::IdSet set;
  for (uint64_t n = 1; n <= 5000; ++n) {
    set.insert(n);
    set.insert(n << 40);
  }
  for (uint64_t n = 1; n <= 5000; ++n) {
    EXPECT_TRUE(set.contains(n));
    EXPECT_TRUE(set.contains(n << 40));
    EXPECT_FALSE(set.contains(n + 5000));
  }
}

}  // namespace
