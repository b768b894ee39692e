#pragma once
// Standard input and output on Windows: the console test, unbuffered byte
// output, and standard input read as it comes on a thread of its own, so
// that the program's wait for it sleeps and a wake ends it.

#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace platform::win32 {

// Whether `handle` is the console: a console or the null device (both
// character devices), or no handle at all (a program started from the
// desktop). Files, pipes and sockets are not.
bool is_console(HANDLE handle);
// Whether `handle` is a real console, where screen reports are copied.
bool is_terminal(HANDLE handle);

// Standard output as the reports use it: a byte it cannot take is lost, and
// the first such loss is said on standard error.
struct OutputStream {
  HANDLE handle = nullptr;
  bool failed = false;
};
void write_report_byte(OutputStream& output, uint8_t byte);

// Standard input read ahead by a thread of its own, one read at a time, only
// while the program waits for it.
struct InputReader {
  HANDLE handle = nullptr;
  std::mutex lock;
  std::condition_variable changed;  // bytes came, the input ended, or a wake
  std::vector<char> bytes;          // read and not yet taken
  bool ended = false;
  bool wanted = false;  // the program waits: the thread reads once more
  std::thread thread;
};

void start_input_reader(InputReader& reader, HANDLE handle);
// Takes what was read, or waits until there is some, the input ended, or the
// wake count differs from `seen`.
StdinRead read_input(InputReader& reader, char* into, size_t size, uint32_t seen);
// Ends a wait in read_input (any thread).
void wake_input_reader(InputReader& reader);

}  // namespace platform::win32
