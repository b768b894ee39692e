#include "platform/posix/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::posix {
namespace {

LockTry try_lock(int fd, int operation) {
  if (flock(fd, operation | LOCK_NB) == 0) return LockTry::locked;
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::busy : LockTry::unavailable;
}

// What the caller and the waiting thread share; the last of them frees it.
struct LockWaiter {
  std::mutex lock;
  std::condition_variable finished_signal;
  bool finished = false;  // the thread's flock returned, with `result`
  LockTry result = LockTry::busy;
};

// The waiting thread's work: `fd` is a duplicate of the caller's, so a lock
// it gets is the caller's; closing it lets go of nothing while the caller's
// is open, and of a lock had after the caller gave up and closed its own.
void wait_on(const std::shared_ptr<LockWaiter>& waiter, int fd, int operation) {
  int result = 0;
  while ((result = flock(fd, operation)) != 0 && errno == EINTR) {
  }
  {
    const std::lock_guard guard(waiter->lock);
    waiter->finished = true;
    waiter->result = result == 0 ? LockTry::locked : LockTry::unavailable;
  }
  waiter->finished_signal.notify_one();
  close(fd);
}

}  // namespace

LockTry lock_within(int fd, int operation, std::chrono::milliseconds limit) {
  const LockTry first = try_lock(fd, operation);
  if (first != LockTry::busy) return first;
  before_lock_wait();
  const int waiting_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  const auto tries = [&] { return try_lock(fd, operation); };
  if (waiting_fd < 0) return wait_for_lock(tries, limit);
  auto waiter = std::make_shared<LockWaiter>();
  try {
    std::thread(wait_on, waiter, waiting_fd, operation).detach();
  } catch (const std::system_error&) {
    close(waiting_fd);
    return wait_for_lock(tries, limit);
  }
  std::unique_lock guard(waiter->lock);
  if (!waiter->finished_signal.wait_for(guard, limit, [&] { return waiter->finished; }))
    return LockTry::busy;
  return waiter->result;
}

}  // namespace platform::posix
