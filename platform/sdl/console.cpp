#include "platform/sdl/console.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

constexpr int wait_slice_ms = 100;

bool is_null_device(const struct stat& status) {
  struct stat null_device {};
  return stat("/dev/null", &null_device) == 0 && S_ISCHR(null_device.st_mode) &&
         status.st_rdev == null_device.st_rdev;
}

void drop_carriage_return(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Takes the first line out of `source.unread` when it holds a line end.
bool take_line(LineSource& source, std::string& line) {
  const size_t end = source.unread.find('\n');
  if (end == std::string::npos) return false;
  line.assign(source.unread, 0, end);
  source.unread.erase(0, end + 1);
  drop_carriage_return(line);
  return true;
}

enum class Readiness { readable, waiting };

// Waits one slice for input; an interrupted wait counts as an empty slice.
Readiness wait_for_input(int fd) {
  pollfd request{fd, POLLIN, 0};
  return poll(&request, 1, wait_slice_ms) > 0 ? Readiness::readable : Readiness::waiting;
}

// Reads what is there; a read error ends the input like its end does.
void read_more(LineSource& source) {
  char buffer[4096];
  const ssize_t count = read(source.fd, buffer, sizeof buffer);
  if (count > 0) {
    source.unread.append(buffer, static_cast<size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    source.at_end = true;
  }
}

}  // namespace

bool is_console(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  return isatty(fd) == 1 || is_null_device(status);
}

void write_byte(int fd, uint8_t byte) {
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
}

LineRead read_line(LineSource& source) {
  LineRead result;
  while (!take_line(source, result.text)) {
    if (source.at_end) {
      if (source.unread.empty()) return {LineStatus::end, {}};
      result.text = std::move(source.unread);
      source.unread.clear();
      drop_carriage_return(result.text);
      break;
    }
    if (platform::quit_requested()) return {LineStatus::quit, {}};
    if (wait_for_input(source.fd) == Readiness::readable) read_more(source);
  }
  result.status = LineStatus::line;
  return result;
}

}  // namespace platform::sdl
