#include "platform/sdl/display_stall.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/backend.h"
#include "platform/kept_writes.h"
#include "platform/lock_wait.h"

namespace platform::sdl {
namespace {

// What the process ends with: an end request's code until the program has
// its own.
std::atomic<int> end_code{0};
std::atomic<bool> end_limited{false};
std::atomic<bool> end_armed{false};

void arm_end() {
  if (!end_limited.load() || end_armed.exchange(true)) return;
  try {
    std::thread([] {
      std::this_thread::sleep_for(end_limit);
      // A game's line on its way to the record is not cut short: its wait
      // for the lock is bounded, and so is this wait for its write.
      if (!end_kept_writes(lock_limit + kept_write_limit))
        std::fputs(
            "mind-nudge: warning: the record's last line was still being written when the "
            "program had to end; it may not be kept\n",
            stderr);
      _exit(end_code.load());
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the orderly end is all there is.
  }
}

}  // namespace

void limit_the_end() {
  end_limited.store(true);
}

void request_end() {
  platform::request_quit();
  arm_end();
}

void program_ended_with(int code) {
  end_code.store(code);
  arm_end();
}

bool open_or_end(const std::function<bool()>& open, const std::function<int()>& without_display) {
  std::mutex lock;
  std::condition_variable opened_signal;
  bool opened = false;
  bool given_up = false;
  std::thread watch([&] {
    std::unique_lock guard(lock);
    if (opened_signal.wait_for(guard, start_limit, [&] { return opened; })) return;
    given_up = true;
    guard.unlock();
    _exit(without_display());
  });
  const bool result = open();
  {
    std::unique_lock guard(lock);
    // The process ends on the watch's thread.
    if (given_up) {
      guard.unlock();
      for (;;) pause();
    }
    opened = true;
  }
  opened_signal.notify_one();
  watch.join();
  return result;
}

}  // namespace platform::sdl
