// The program's own files on a POSIX system.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/posix/state_place.h"

namespace platform {
namespace {

std::string failure(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

FileEnd file_end(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || status.st_size == 0) return {};
  char last = '\n';
  const bool read = pread(fd, &last, 1, status.st_size - 1) == 1;
  return {false, !read || last == '\n'};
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

std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for,
                           Links links) {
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
  const std::string text = text_for(file_end(fd));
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

FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take) {
  // Not blocking, so that a named pipe at the path is refused, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return {FileReadStatus::missing, {}};
    return {FileReadStatus::unreadable, std::strerror(errno)};
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return {FileReadStatus::unreadable, "not a regular file"};
  }
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      close(fd);
      return {FileReadStatus::unreadable, why};
    }
    take(std::string_view(buffer, static_cast<size_t>(count)));
  }
  close(fd);
  return {};
}

PlaceFound state_file(std::string_view name) {
  return posix::state_file_in(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), name);
}

std::string make_directories_for(const std::string& file) {
  // Each directory on the way, from the top: an existing one is left as it is.
  for (size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    const std::string directory = file.substr(0, slash);
    if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return directory + ": " + std::strerror(errno);
  }
  return {};
}

std::string unsafe_directories(const std::string& file) {
  const uid_t user = geteuid();
  const size_t last_slash = file.rfind('/');
  for (size_t slash = 0; slash <= last_slash && slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    const std::string directory = slash == 0 ? "/" : file.substr(0, slash);
    const bool own = slash == last_slash;
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) return directory + ": " + std::strerror(errno);
    if (status.st_uid != user && (own || status.st_uid != 0))
      return directory + " belongs to another user";
    const mode_t others_write = own ? (S_IWGRP | S_IWOTH) : S_IWOTH;
    if ((status.st_mode & others_write) != 0 && (own || (status.st_mode & S_ISVTX) == 0))
      return directory + " can be written by other users";
  }
  return {};
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace platform
