#pragma once
// Writes the program must not cut short (a game's line going to the record)
// say when they begin and end, so that an end of the process that does not
// wait for the program (the window's watchdog, platform/sdl/display_stall.h)
// waits for them instead.

#include <chrono>

namespace platform {

// A kept write under way, from its construction (before it waits for the
// file's lock) to its destruction (once its bytes are flushed, or given up).
// Once end_kept_writes() has run, a new one waits for ever: the process is
// about to end, and a write begun then would be cut short.
class KeptWrite {
 public:
  KeptWrite();
  ~KeptWrite();
  KeptWrite(const KeptWrite&) = delete;
  KeptWrite& operator=(const KeptWrite&) = delete;
};

// Waits until no kept write is under way, for at most `limit`, and lets no
// new one begin; false when one was still under way at the limit.
bool end_kept_writes(std::chrono::milliseconds limit);

}  // namespace platform
