#include "services/record/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "services/record/record_format.h"

namespace record {
namespace {

std::string failure(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// What goes before the line: the header in an empty file, and a line end
// after a last line that a failed write left unfinished, so that the new
// line stays whole.
std::string lead_in(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return {};
  if (status.st_size == 0) return std::string(header_line) + "\n";
  char last = '\n';
  if (pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') return "\n";
  return {};
}

// A file system that keeps nothing to flush says so with these.
bool flushed(int fd) {
  return fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// Waits for the file's lock. A file system without locks is written unlocked.
void lock(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

std::string append_line(const std::string& path, std::string_view line, Links links) {
  // A write beyond a file size limit fails with EFBIG instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  // Open for reading too, to look at the last byte (write only when the file
  // allows no more); not blocking, so that a named pipe is never waited on,
  // and never taking a terminal as the controlling one.
  const int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                    (links == Links::refused ? O_NOFOLLOW : 0);
  int fd = open(path.c_str(), O_RDWR | flags, 0600);
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_WRONLY | flags, 0600);
  if (fd < 0 && errno == ELOOP && links == Links::refused) return "it is a symbolic link";
  if (fd < 0) return failure("cannot open it");
  // A pipe or a device would swallow the line or keep it nowhere.
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return "not a regular file";
  }
  lock(fd);  // until the close
  const std::string text = lead_in(fd) + std::string(line);
  std::string error;
  const ssize_t written = write(fd, text.data(), text.size());
  if (written < 0) {
    error = failure("cannot write to it");
  } else if (static_cast<size_t>(written) != text.size()) {
    error = "cannot write to it: only part of the line was written";
  } else if (!flushed(fd)) {
    error = failure("cannot flush it to the disk");
  }
  close(fd);
  return error;
}

}  // namespace record
