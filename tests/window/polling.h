#pragma once
// Polling with a deadline: the window tests never rely on a fixed sleep alone.

#include <chrono>
#include <thread>

namespace window_test {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

// Checks `condition` every 20 ms until it holds (true) or `timeout` has passed
// (false). The condition is always checked at least once.
template <typename Condition>
bool wait_until(Milliseconds timeout, Condition condition) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Seconds elapsed since `start`.
inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace window_test
