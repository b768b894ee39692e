#pragma once
// Waiting for another program's lock on a file for a bounded time. The
// systems' own waits for a file lock have no limit, so the lock is tried
// without waiting, and tried again after pauses that grow from a
// millisecond to a tenth of a second, until it is had or the limit passes.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

// How long a record's append or read waits for another program's lock: far
// longer than any append holds it (one write and its flush), short enough
// that a lock held for ever costs a game its line, with a warning, rather
// than the game.
inline constexpr std::chrono::milliseconds lock_limit{3000};

// One try for a lock, without waiting.
enum class LockTry : uint8_t {
  locked,       // the lock is ours
  busy,         // another program holds it
  unavailable,  // the file system keeps no locks, or the try failed otherwise
};

// The length of the first `size` bytes of a file without an unfinished last
// line, one whose writer may still be at work when a reader could not have
// the file's lock. `read_at(into, count, offset)` reads up to `count` bytes
// at `offset` and gives how many it read (0 or less: none).
using ReadAt = std::function<int64_t(char* into, int64_t count, int64_t offset)>;
int64_t whole_lines_length(const ReadAt& read_at, int64_t size);

// Before the program waits for another program's lock: what it drew is
// shown first, as before any of its waits (the backend's program_held_up).
void before_lock_wait();

// Tries `try_once` until it gives locked or unavailable, sleeping between
// tries, for at most `limit`; busy when the limit passed.
LockTry wait_for_lock(const std::function<LockTry()>& try_once, std::chrono::milliseconds limit);

}  // namespace platform
