// Writing a file whole or not at all on a POSIX system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace platform {
namespace {

std::string failure(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The file that the name stands for: a symbolic link's target, else `path`.
std::string file_named(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char target[PATH_MAX];
  return realpath(path.c_str(), target) != nullptr ? std::string(target) : path;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside `path`, made with the usual permissions (0666 less the
// umask), and its name; a negative descriptor when none can be made.
int open_beside(const std::string& path, std::string& name) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name =
        directory + "." + base + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string write_in_place(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failure("cannot open it");
  std::string error;
  if (!write_all(fd, bytes)) error = failure("cannot write it");
  if (close(fd) != 0 && error.empty()) error = failure("cannot write it");
  return error;
}

}  // namespace

std::string write_file_replacing(const std::string& path, std::string_view bytes) {
  // A write beyond a file size limit fails with EFBIG instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string file = file_named(path);
  struct stat status {};
  if (stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return failure("cannot open it");
  }
  if (stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return write_in_place(file, bytes);
  std::string temporary;
  const int fd = open_beside(file, temporary);
  if (fd < 0) return failure("cannot open it");
  std::string error;
  if (!write_all(fd, bytes)) {
    error = failure("cannot write it");
  } else if (fsync(fd) != 0) {
    error = failure("cannot flush it to the disk");
  }
  if (close(fd) != 0 && error.empty()) error = failure("cannot write it");
  if (error.empty() && rename(temporary.c_str(), file.c_str()) != 0)
    error = failure("cannot put it in place");
  if (!error.empty()) {
    unlink(temporary.c_str());
    return error;
  }
  // The new name itself is on the disk once its directory is.
  if (const int directory = open(directory_of(file).c_str(), O_RDONLY | O_CLOEXEC);
      directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return {};
}

}  // namespace platform
