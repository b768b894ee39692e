/*
 * Checks the times at which ticks are due and the thread that delivers them. The hooks count on
 * the ticker's thread while the test waits on the wake count.
 */
#include "platform/sdl/ticker.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace platform::sdl {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

TEST(TickOffset, FollowsTheTimerClockWithoutDrift) {
  EXPECT_EQ(tick_offset(0), nanoseconds(0));
  EXPECT_EQ(tick_offset(1), nanoseconds(54'925'401));  // 65,536 / 1,193,182 s
  // Rounding is down and happens once, from the whole count: adding up 18 single ticks of
  // 54,925,401 ns would end 2 ns short of this.
  EXPECT_EQ(tick_offset(18), nanoseconds(988'657'220));
  EXPECT_EQ(tick_offset(55), nanoseconds(3'020'897'063));
  // Whole timer cycles land exactly, however long the program has run.
  EXPECT_EQ(tick_offset(1'193'182), seconds(65'536));
  // Some 179 years of ticks: multiplying the count by 65,536 and by a thousand million before
  // dividing would overflow 64 bits.
  EXPECT_EQ(tick_offset(1'193'182ull * 24 * 3600 + 1),
            seconds(65'536ll * 24 * 3600) + nanoseconds(54'925'401));
}

// Atomic because the ticker's thread writes them while the test reads.
std::atomic<int> ticks{0};
std::atomic<int> after_ticks{0};
void count_tick() {
  ticks.fetch_add(1);
}
void count_after_tick() {
  after_ticks.fetch_add(1);
}

TEST(Ticker, DeliversTicksUntilStopped) {
  headless::install();
  set_tick_hook(count_tick);
  ticks = 0;
  after_ticks = 0;
  Ticker ticker;
  ticker.after_tick = count_after_tick;
  start_ticker(ticker);
  start_ticker(ticker);  // a second start changes nothing
  while (ticks.load() < 3) {
    // Taken before the second look at the count, so that a tick landing in between is not slept
    // through.
    const uint32_t seen = wake_count();
    if (ticks.load() < 3) sleep_until_woken(seen);
  }
  stop_ticker(ticker);
  const int stopped_at = ticks.load();
  // Longer than two ticks of about 55 ms, so a ticker still running would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(ticks.load(), stopped_at);
  EXPECT_EQ(after_ticks.load(), stopped_at);
  set_tick_hook(nullptr);
}

TEST(Ticker, StoppingANeverStartedTickerIsHarmless) {
  Ticker ticker;
  stop_ticker(ticker);
  EXPECT_FALSE(ticker.thread.joinable());
}

}  // namespace
}  // namespace platform::sdl
