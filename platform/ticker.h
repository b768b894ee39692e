#pragma once
// The PC's system timer tick, 1,193,182 / 65,536 (about 18.2) times a second,
// on a thread of its own while started. Ticks are scheduled against absolute
// deadlines from the first start, so that they do not drift and a restart
// keeps their phase; while stopped the thread sleeps without a deadline.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/pc_timer.h"

namespace platform {

struct Ticker {
  std::mutex lock;
  std::condition_variable changed;
  bool running = false;  // between start_ticker and stop_ticker
  bool ending = false;   // end_ticker was called: the thread returns
  // Bumped by every start, so that the thread takes up the schedule afresh
  // even when it never saw the stop before it.
  uint64_t starts = 0;
  std::chrono::steady_clock::time_point origin;  // when tick 0 was due
  std::thread thread;
};

// Calls platform::deliver_tick() at each tick from the next one due on; a
// second start does nothing more. The first start sets the ticks' origin and
// starts the thread.
void start_ticker(Ticker& ticker);
// No more ticks until the next start; a tick being delivered is over when
// this returns. Harmless when never started.
void stop_ticker(Ticker& ticker);
// Stops the ticks for good and waits for the thread; harmless when never started.
void end_ticker(Ticker& ticker);

}  // namespace platform
