/*
 * Runs a thread that waits for each deadline, delivers the tick, then calls the optional hook. The
 * lock guards the stop flag and is released while a tick is delivered, so the hook runs without
 * it. Stopping sets the flag, wakes the wait and joins.
 */
#include "platform/sdl/ticker.h"

#include "platform/backend.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// Further behind than this (the machine was suspended), the ticks start
// afresh instead of catching up in a burst.
constexpr auto stall = std::chrono::seconds(1);

void run_ticks(Ticker& ticker) {
  Clock::time_point start = Clock::now();
  uint64_t count = 0;
  std::unique_lock guard(ticker.lock);
  for (;;) {
    const Clock::time_point due = start + tick_offset(count + 1);
    if (ticker.stop_signal.wait_until(guard, due, [&] { return ticker.stopping; })) return;
    guard.unlock();
    platform::deliver_tick();
    if (ticker.after_tick != nullptr) ticker.after_tick();
    guard.lock();
    ++count;
    const Clock::time_point now = Clock::now();
    // A shorter delay keeps the origin, so overdue ticks follow at once: 500 ms behind gives about
    // nine in a row.
    if (now - (start + tick_offset(count)) > stall) {
      start = now;
      count = 0;
    }
  }
}

}  // namespace

void start_ticker(Ticker& ticker) {
  if (ticker.thread.joinable()) return;
  ticker.thread = std::thread(run_ticks, std::ref(ticker));
}

void stop_ticker(Ticker& ticker) {
  {
    std::lock_guard guard(ticker.lock);
    ticker.stopping = true;
  }
  ticker.stop_signal.notify_all();
  if (ticker.thread.joinable()) ticker.thread.join();
}

}  // namespace platform::sdl
