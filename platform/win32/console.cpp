/*
 * Handles standard input and output, with input read on a thread of its own so that a blocking
 * read does not trap the program. read_input raises a request, the thread does one read and
 * appends the bytes, and the waiting caller takes them. The lock guards the buffer and flags, and
 * one condition variable serves both directions.
 */
#include "platform/win32/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::win32 {
namespace {

// A read blocks on the pipe or file: this size is plenty for typed answers.
constexpr DWORD read_size = 4096;

void read_loop(InputReader& reader) {
  std::vector<char> chunk(read_size);
  for (;;) {
    {
      std::unique_lock guard(reader.lock);
      reader.changed.wait(guard, [&] { return reader.wanted; });
      reader.wanted = false;
    }
    DWORD got = 0;
    // The lock is not held during the read, so read_input can still be woken and leave. Bytes that
    // arrive afterwards stay buffered for a later call.
    const bool read = ReadFile(reader.handle, chunk.data(), read_size, &got, nullptr) != 0;
    std::lock_guard guard(reader.lock);
    // A failed read (a broken pipe) and a read of nothing are both the end.
    if (!read || got == 0) {
      reader.ended = true;
      reader.changed.notify_all();
      return;
    }
    reader.bytes.insert(reader.bytes.end(), chunk.begin(), chunk.begin() + got);
    reader.changed.notify_all();
  }
}

}  // namespace

bool is_console(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  return GetFileType(handle) == FILE_TYPE_CHAR;
}

// Stricter than is_console: the NUL device is a character device, but it has no console mode.
bool is_terminal(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void write_report_byte(OutputStream& output, uint8_t byte) {
  if (output.handle == nullptr || output.handle == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (WriteFile(output.handle, &byte, 1, &written, nullptr) != 0 && written == 1) return;
  if (output.failed) return;
  output.failed = true;
  std::fprintf(stderr, "mind-nudge: standard output cannot take the report (error %lu)\n",
               static_cast<unsigned long>(GetLastError()));
}

void start_input_reader(InputReader& reader, HANDLE handle) {
  // Set before the thread starts, which reads it without the lock. The thread keeps a reference to
  // the reader, so the reader must outlive it.
  reader.handle = handle;
  // The thread may sit in a read at the end: the process's exit ends it.
  reader.thread = std::thread(read_loop, std::ref(reader));
  reader.thread.detach();
}

StdinRead read_input(InputReader& reader, char* into, size_t size, uint32_t seen) {
  std::unique_lock guard(reader.lock);
  if (reader.bytes.empty() && !reader.ended) {
    reader.wanted = true;
    reader.changed.notify_all();
    reader.changed.wait(guard, [&] {
      return !reader.bytes.empty() || reader.ended || platform::wake_count() != seen;
    });
  }
  // Buffered bytes go out before the end is reported, so input that came just ahead of it is not
  // lost. What does not fit in `into` stays for the next call.
  if (!reader.bytes.empty()) {
    const size_t count = std::min(size, reader.bytes.size());
    std::memcpy(into, reader.bytes.data(), count);
    reader.bytes.erase(reader.bytes.begin(), reader.bytes.begin() + static_cast<ptrdiff_t>(count));
    return {StdinStatus::bytes, count};
  }
  if (reader.ended) return {StdinStatus::end, 0};
  return {StdinStatus::woken, 0};
}

// The wake count must be raised before this call. Passing through the lock ensures that a reader
// that has just checked the old count is already waiting when the notice comes; otherwise it could
// miss it and sleep on.
void wake_input_reader(InputReader& reader) {
  { std::lock_guard guard(reader.lock); }
  reader.changed.notify_all();
}

}  // namespace platform::win32
