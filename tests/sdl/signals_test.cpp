#include "platform/sdl/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

std::atomic<int> breaks_seen{0};
std::atomic<int> other_keys_seen{0};

KeyRoute count_breaks(const KeyDown& key) {
  if (key.kind == KeyKind::pause && key.ctrl && !key.alt && !key.shift) {
    breaks_seen.fetch_add(1);
  } else {
    other_keys_seen.fetch_add(1);
  }
  return KeyRoute::taken;
}

// Waits for `condition`, up to a bound far above any delivery time.
template <typename Condition>
bool delivered(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The signals reach the program while the main thread does nothing at all:
// no loop has to come round and look.
TEST(SignalWatch, DeliversEachSignalWithoutTheMainThread) {
  set_key_watch_hook(count_breaks);
  start_signal_watch();
  for (const int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    clear_quit_request();
    const uint32_t seen = wake_count();
    raise(number);
    EXPECT_TRUE(delivered([] { return quit_requested(); }));
    EXPECT_NE(wake_count(), seen) << "a waiting program must wake";
  }
  clear_quit_request();
  raise(SIGINT);
  EXPECT_TRUE(delivered([] { return breaks_seen.load() == 1; })) << "SIGINT is Ctrl+Break";
  EXPECT_FALSE(quit_requested());

  stop_signal_watch();  // waits for the thread: whatever it would deliver is in
  EXPECT_EQ(breaks_seen.load(), 1) << "each signal is delivered once";
  EXPECT_EQ(other_keys_seen.load(), 0);
  set_key_watch_hook(nullptr);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
}

}  // namespace
}  // namespace platform::sdl
