/*
 * Finds where the last whole line ends by reading a file backwards in blocks, and retries a lock
 * with growing pauses against one deadline.
 */
#include "platform/lock_wait.h"

#include <algorithm>
#include <thread>

namespace platform {

int64_t whole_lines_length(const ReadAt& read_at, int64_t size) {
  char block[4096];
  for (int64_t end = size; end > 0;) {
    const int64_t start = std::max<int64_t>(0, end - static_cast<int64_t>(sizeof block));
    const int64_t count = read_at(block, end - start, start);
    // A failed or empty read keeps the whole size, so nothing is cut off on a guess.
    if (count <= 0) return size;
    for (int64_t i = count; i > 0; --i)
      if (block[i - 1] == '\n') return start + i;
    end = start;
  }
  return 0;
}

LockTry wait_for_lock(const std::function<LockTry()>& try_once, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds longest_pause{100};
  const Clock::time_point deadline = Clock::now() + limit;
  std::chrono::milliseconds pause{1};
  for (;;) {
    const LockTry tried = try_once();
    if (tried != LockTry::busy) return tried;
    before_lock_wait();
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return LockTry::busy;
    // The pauses run 1, 2, 4 up to 64, then 100 ms; the last is cut to end at the deadline, and
    // one more try follows it.
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, longest_pause);
  }
}

}  // namespace platform
