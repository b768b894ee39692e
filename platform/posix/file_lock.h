#pragma once
// flock's wait for another program's lock, with a limit: flock itself waits
// for ever. An uncontended lock is taken at once; a contended one is waited
// for on a thread of its own, so that it is had the moment it is let go,
// while the caller gives up at the limit.

#include <chrono>

#include "platform/lock_wait.h"

namespace platform::posix {

// Locks the open file `fd` with `operation` (LOCK_EX or LOCK_SH), waiting at
// most `limit`: locked until the file is closed or unlocked, busy when
// another program held it all along (the file is then to be closed, which
// lets go of a lock had too late), unavailable where the file system keeps
// no locks.
LockTry lock_within(int fd, int operation, std::chrono::milliseconds limit);

}  // namespace platform::posix
