// The program's own files on a POSIX system.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/kept_writes.h"
#include "platform/lock_wait.h"
#include "platform/posix/file_lock.h"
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

// Waits for the file's lock (LOCK_EX or LOCK_SH) for at most lock_limit.
// A file system without locks gives unavailable.
LockTry lock(int fd, int operation) {
  return posix::lock_within(fd, operation, lock_limit);
}

std::string held_too_long() {
  return "another program has held it locked for more than " +
         std::to_string(lock_limit.count() / 1000) + " seconds";
}

// How much of the file a reader takes: all that was there while no append
// was under way (the shared lock keeps them out while the size is taken; an
// append adds whole lines), or, where the lock cannot be had, its whole lines.
off_t readable_size(int fd) {
  const LockTry locked = lock(fd, LOCK_SH);
  struct stat status {};
  if (fstat(fd, &status) != 0) return 0;
  if (locked != LockTry::locked) {
    return whole_lines_length(
        [fd](char* into, int64_t count, int64_t offset) {
          return static_cast<int64_t>(pread(fd, into, static_cast<size_t>(count), offset));
        },
        status.st_size);
  }
  flock(fd, LOCK_UN);
  return status.st_size;
}

// The names of a path's parts, in order, without the empty and "." ones.
std::deque<std::string> path_names(const std::string& path) {
  std::deque<std::string> names;
  for (size_t start = 0; start < path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(start, slash - start);
    if (!name.empty() && name != ".") names.push_back(name);
    start = slash + 1;
  }
  return names;
}

// As many links in a row as the system follows.
constexpr int longest_link_chain = 40;

// What the symbolic link at `path` points to; empty when it cannot be read.
std::string link_target(const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length < 0) return {};
  if (length == 0 || static_cast<size_t>(length) >= target.size()) {
    errno = ENAMETOOLONG;
    return {};
  }
  target.resize(static_cast<size_t>(length));
  return target;
}

}  // namespace

std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for,
                           Links links) {
  const KeptWrite kept;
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
  // A file system without locks is written unlocked; a lock held too long
  // by another program costs this line, not the game.
  if (lock(fd, LOCK_EX) == LockTry::busy) {  // else locked until the close
    close(fd);
    return held_too_long();
  }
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
  // Lines appended after this moment are left for the next reading.
  off_t left = readable_size(fd);
  char buffer[65536];
  while (left > 0) {
    const ssize_t count =
        ::read(fd, buffer, static_cast<size_t>(std::min<off_t>(left, sizeof buffer)));
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      close(fd);
      return {FileReadStatus::unreadable, why};
    }
    take(std::string_view(buffer, static_cast<size_t>(count)));
    left -= count;
  }
  close(fd);
  return {};
}

PlaceFound state_file(std::string_view name) {
  return posix::state_file_in(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), name);
}

PlaceFound settings_file(std::string_view name) {
  return posix::settings_file_in(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), name);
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
  // Why `directory` may not hold the way on (or, when `own`, the file).
  const auto unsafe = [user](const std::string& directory, bool own) -> std::string {
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) return directory + ": " + std::strerror(errno);
    if (status.st_uid != user && (own || status.st_uid != 0))
      return directory + " belongs to another user";
    const mode_t others_write = own ? (S_IWGRP | S_IWOTH) : S_IWOTH;
    if ((status.st_mode & others_write) != 0 && (own || (status.st_mode & S_ISVTX) == 0))
      return directory + " can be written by other users";
    return {};
  };
  // The path is walked as the system walks it: a link on the way is read
  // and its target walked in its place, so that every directory checked is
  // one the path really passes through, named as it really is.
  std::deque<std::string> names = path_names(file.substr(0, file.rfind('/') + 1));
  std::string directory = "/";
  if (std::string why = unsafe(directory, false); !why.empty()) return why;
  for (int links = 0; !names.empty();) {
    const std::string name = names.front();
    names.pop_front();
    if (name == "..") {
      directory = directory.substr(0, std::max<size_t>(directory.rfind('/'), 1));
      continue;
    }
    const std::string next = (directory == "/" ? "" : directory) + "/" + name;
    struct stat status {};
    if (lstat(next.c_str(), &status) != 0) return next + ": " + std::strerror(errno);
    if (S_ISLNK(status.st_mode)) {
      const std::string target = link_target(next);
      if (target.empty()) return next + ": " + std::strerror(errno);
      if (++links > longest_link_chain) return next + ": " + std::strerror(ELOOP);
      const std::deque<std::string> through = path_names(target);
      names.insert(names.begin(), through.begin(), through.end());
      if (target[0] == '/') directory = "/";
      continue;
    }
    directory = next;
    if (std::string why = unsafe(directory, false); !why.empty()) return why;
  }
  return unsafe(directory, true);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace platform
