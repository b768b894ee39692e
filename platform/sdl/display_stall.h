#pragma once
// A display that stops answering (an X server stopped, a stalled remote link)
// holds whichever thread waits for it for ever: SDL's start, a presentation,
// the window's close. The process is not held with it: an end once asked for
// comes within end_limit with its exit code (a game's line on its way to
// the record is waited for, a bounded time), and a display that does not
// answer at the start is a refused one after start_limit.

#include <chrono>
#include <functional>

namespace platform::sdl {

// From an end request (or the program's own end) to the end of the process
// at the latest. The orderly end takes a few milliseconds.
inline constexpr std::chrono::milliseconds end_limit{500};

// How much longer than its wait for the lock a write to the record may
// hold up that end: its write and its flush to the disk.
inline constexpr std::chrono::milliseconds kept_write_limit{2000};

// How long the opening of the window may wait for the display.
inline constexpr std::chrono::milliseconds start_limit{5000};

// From now on an end request or the program's end ends the process at
// end_limit at the latest (the backend's run; never in a test of its parts).
void limit_the_end();

// An end request (SIGTERM, SIGHUP, the window closed): the program is asked to
// end, and after limit_the_end() the process ends at end_limit unless it has
// ended by then.
void request_end();

// The program has ended with `code`: the process ends with it, after
// limit_the_end() at end_limit at the latest.
void program_ended_with(int code);

// Runs `open` on this thread and gives its result. If it has not returned
// within start_limit, `without_display` runs on another thread, and the
// process ends with the exit code it gives; should `open` return after all,
// this thread waits for that end.
bool open_or_end(const std::function<bool()>& open, const std::function<int()>& without_display);

}  // namespace platform::sdl
