/*
 * A mutex-guarded count of writes under way, which an ending process waits to see reach zero.
 */
#include "platform/kept_writes.h"

#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

std::mutex lock;
std::condition_variable changed;
int under_way = 0;
bool ending = false;

}  // namespace

KeptWrite::KeptWrite() {
  std::unique_lock guard(lock);
  changed.wait(guard, [] { return !ending; });
  ++under_way;
}

KeptWrite::~KeptWrite() {
  {
    const std::lock_guard guard(lock);
    --under_way;
  }
  changed.notify_all();
}

bool end_kept_writes(std::chrono::milliseconds limit) {
  std::unique_lock guard(lock);
  const bool finished = changed.wait_for(guard, limit, [] { return under_way == 0; });
  // Set before the lock is released, so no write can begin between the count's last check and
  // this.
  ending = true;
  return finished;
}

}  // namespace platform
