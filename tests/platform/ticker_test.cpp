#include "platform/ticker.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace platform {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

TEST(TickOffset, FollowsTheTimerClockWithoutDrift) {
  EXPECT_EQ(tick_offset(0), nanoseconds(0));
  EXPECT_EQ(tick_offset(1), nanoseconds(54'925'401));  // 65,536 / 1,193,182 s
  EXPECT_EQ(tick_offset(18), nanoseconds(988'657'220));
  EXPECT_EQ(tick_offset(55), nanoseconds(3'020'897'063));
  // Whole timer cycles land exactly, however long the program has run.
  EXPECT_EQ(tick_offset(1'193'182), seconds(65'536));
  EXPECT_EQ(tick_offset(1'193'182ull * 24 * 3600 + 1),
            seconds(65'536ll * 24 * 3600) + nanoseconds(54'925'401));
}

TEST(TicksBy, IsTheLastTickDueByATime) {
  // Up to a year of ticks (1,193,182 ticks take 65,536 s).
  for (uint64_t count : {0ull, 1ull, 18ull, 55ull, 1'193'182ull, 1'193'182ull * 481}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(ticks_by(tick_offset(count)), count);
    if (count > 0) {
      EXPECT_EQ(ticks_by(tick_offset(count) - nanoseconds(1)), count - 1);
    }
    EXPECT_EQ(ticks_by(tick_offset(count + 1) - nanoseconds(1)), count);
  }
  EXPECT_EQ(ticks_by(nanoseconds(-5)), 0u);
}

std::atomic<int> ticks{0};
void count_tick() {
  ticks.fetch_add(1);
}

// Sleeps on the wake count until the hook has counted `count` ticks.
void wait_for_ticks(int count) {
  while (ticks.load() < count) {
    const uint32_t seen = wake_count();
    if (ticks.load() < count) sleep_until_woken(seen);
  }
}

TEST(Ticker, DeliversTicksOnlyWhileStarted) {
  headless::install();
  set_tick_hook(count_tick);
  ticks = 0;
  Ticker ticker;
  start_ticker(ticker);
  start_ticker(ticker);  // a second start changes nothing
  wait_for_ticks(3);
  stop_ticker(ticker);
  const int stopped_at = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(ticks.load(), stopped_at);
  EXPECT_TRUE(ticker.thread.joinable());  // the thread sleeps, waiting for a start

  start_ticker(ticker);
  wait_for_ticks(stopped_at + 2);
  end_ticker(ticker);
  const int ended_at = ticks.load();
  EXPECT_FALSE(ticker.thread.joinable());
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(ticks.load(), ended_at);
  set_tick_hook(nullptr);
}

TEST(Ticker, StoppingOrEndingANeverStartedTickerIsHarmless) {
  Ticker ticker;
  stop_ticker(ticker);
  end_ticker(ticker);
  EXPECT_FALSE(ticker.thread.joinable());
}

}  // namespace
}  // namespace platform
