#include "platform/ticker.h"

#include "platform/backend.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Further behind than this (the machine was suspended), the ticks start
// afresh instead of catching up in a burst.
constexpr auto stall = std::chrono::seconds(1);

// Ticks due since the origin: the count of the last one already past.
uint64_t ticks_past(const Ticker& ticker, Clock::time_point now) {
  return ticks_by(std::chrono::duration_cast<std::chrono::nanoseconds>(now - ticker.origin));
}

void run_ticks(Ticker& ticker) {
  std::unique_lock guard(ticker.lock);
  for (;;) {
    ticker.changed.wait(guard, [&] { return ticker.running || ticker.ending; });
    if (ticker.ending) return;
    const uint64_t start = ticker.starts;
    uint64_t count = ticks_past(ticker, Clock::now());
    for (;;) {
      const Clock::time_point due = ticker.origin + tick_offset(count + 1);
      const bool interrupted = ticker.changed.wait_until(
          guard, due, [&] { return !ticker.running || ticker.ending || ticker.starts != start; });
      if (interrupted) break;
      // Delivered under the lock: a stop or start waits for it, so no tick
      // of an earlier start reaches the hook after a later one.
      platform::deliver_tick();
      ++count;
      const Clock::time_point now = Clock::now();
      if (now - (ticker.origin + tick_offset(count)) > stall) {
        ticker.origin = now;
        count = 0;
      }
    }
  }
}

}  // namespace

void start_ticker(Ticker& ticker) {
  {
    std::lock_guard guard(ticker.lock);
    if (ticker.running) return;
    if (!ticker.thread.joinable()) ticker.origin = Clock::now();
    ticker.running = true;
    ++ticker.starts;
  }
  ticker.changed.notify_all();
  if (!ticker.thread.joinable()) ticker.thread = std::thread(run_ticks, std::ref(ticker));
}

void stop_ticker(Ticker& ticker) {
  {
    std::lock_guard guard(ticker.lock);
    ticker.running = false;
  }
  ticker.changed.notify_all();
}

void end_ticker(Ticker& ticker) {
  {
    std::lock_guard guard(ticker.lock);
    ticker.running = false;
    ticker.ending = true;
  }
  ticker.changed.notify_all();
  if (ticker.thread.joinable()) ticker.thread.join();
}

}  // namespace platform
