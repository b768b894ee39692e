/*
 * Wraps plain descriptor calls, retrying those that a signal interrupts. A wait for input watches
 * the input and the wake pipe together, so that a byte written to the pipe ends it. That byte
 * stays in the pipe until drain_wake_pipe takes it, and until then a wait that finds no input ends
 * as woken at once.
 */
#include "platform/sdl/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::sdl {
namespace {

bool is_null_device(const struct stat& status) {
  struct stat null_device {};
  // Compares device numbers, not paths, so another node of the same device matches too. The caller
  // has checked for a character device, without which st_rdev means nothing.
  return stat("/dev/null", &null_device) == 0 && S_ISCHR(null_device.st_mode) &&
         status.st_rdev == null_device.st_rdev;
}

}  // namespace

bool is_console(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  return isatty(fd) == 1 || is_null_device(status);
}

bool write_byte(int fd, uint8_t byte) {
  for (;;) {
    const ssize_t written = write(fd, &byte, 1);
    if (written == 1) return true;
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    return false;
  }
}

void write_report_byte(OutputStream& output, uint8_t byte) {
  // Later bytes are still tried after a failure; only the message is not repeated.
  if (write_byte(output.fd, byte) || output.failed) return;
  output.failed = true;
  std::fprintf(stderr, "mind-nudge: a report could not be written to standard output: %s\n",
               std::strerror(errno));
}

bool open_wake_pipe(WakePipe& wake) {
  int ends[2];
  // Non-blocking at both ends: a signal does not wait on a full pipe, nor a drain on an empty one.
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  wake.read_end = ends[0];
  wake.write_end = ends[1];
  return true;
}

void close_wake_pipe(WakePipe& wake) {
  if (wake.read_end >= 0) close(wake.read_end);
  if (wake.write_end >= 0) close(wake.write_end);
  wake = WakePipe{};
}

void signal_wake_pipe(const WakePipe& wake) {
  if (wake.write_end < 0) return;
  // The code that a signal handler interrupts may be about to read errno.
  const int saved = errno;
  const char byte = 1;
  // A full pipe is signalled already.
  while (write(wake.write_end, &byte, 1) < 0 && errno == EINTR) {
  }
  errno = saved;
}

void drain_wake_pipe(const WakePipe& wake) {
  if (wake.read_end < 0) return;
  char bytes[64];
  while (read(wake.read_end, bytes, sizeof bytes) > 0 || errno == EINTR) {
  }
}

StdinRead read_or_wake(int fd, const WakePipe& wake, char* into, size_t size) {
  for (;;) {
    pollfd requests[2] = {{fd, POLLIN, 0}, {wake.read_end, POLLIN, 0}};
    if (poll(requests, wake.read_end >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return {StdinStatus::end, 0};
    }
    // Bytes already there are taken before a wake: the caller sees the wake
    // at its next read.
    if (requests[0].revents != 0) {
      // poll reports a hang-up or an error here too, and the read turns it into the end. `size`
      // must be above zero, since a read of no bytes counts as the end.
      const ssize_t count = read(fd, into, size);
      if (count > 0) return {StdinStatus::bytes, static_cast<size_t>(count)};
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return {StdinStatus::end, 0};
    }
    if (requests[1].revents != 0) return {StdinStatus::woken, 0};
  }
}

}  // namespace platform::sdl
