#pragma once
// The PC's system timer tick, 1,193,182 / 65,536 (about 18.2) times a second,
// on a thread of its own. Ticks are scheduled against absolute deadlines from
// the start, so that they do not drift.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/pc_timer.h"

namespace platform::sdl {

using platform::tick_offset;

struct Ticker {
  std::mutex lock;
  std::condition_variable stop_signal;
  bool stopping = false;
  std::thread thread;
  void (*after_tick)() = nullptr;  // called on the tick thread after each tick
};

// Starts calling platform::deliver_tick(); a second start does nothing.
void start_ticker(Ticker& ticker);
// Stops the ticks and waits for the thread; harmless when never started.
void stop_ticker(Ticker& ticker);

}  // namespace platform::sdl
