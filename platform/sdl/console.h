#pragma once
// Standard input and output on a POSIX system: the console test, unbuffered
// byte output, and standard input read as it comes, in a wait that a wake
// pipe can end.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform::sdl {

// Whether `fd` is the console: a terminal or the null device. Files, pipes and
// sockets are not.
bool is_console(int fd);

// Writes one byte to `fd` at once. A failing write (a closed pipe, a full
// disk) loses the byte: the result is false and errno tells why.
bool write_byte(int fd, uint8_t byte);

// Standard output as the reports use it: a byte it cannot take is lost, and
// the first such loss is said on standard error, with the reason.
struct OutputStream {
  int fd = 1;
  bool failed = false;
};

void write_report_byte(OutputStream& output, uint8_t byte);

// A pipe whose write end any thread may signal to end a wait for input.
struct WakePipe {
  int read_end = -1;
  int write_end = -1;
};

bool open_wake_pipe(WakePipe& wake);
void close_wake_pipe(WakePipe& wake);
void signal_wake_pipe(const WakePipe& wake);  // async-signal-safe; never blocks
void drain_wake_pipe(const WakePipe& wake);   // forgets the signals so far

// Waits, without a time limit, until `fd` has bytes (reads up to `size` of
// them into `into`), has ended (a read error counts as its end), or the wake
// pipe is signalled.
StdinRead read_or_wake(int fd, const WakePipe& wake, char* into, size_t size);

}  // namespace platform::sdl
