#include "services/record/record_place.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace record {
namespace {

constexpr const char* record_in_state_home = "/mind-nudge/record.csv";

bool is_absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

PlaceFound default_record_file(const char* state_home, const char* home) {
  if (is_absolute(state_home)) return {std::string(state_home) + record_in_state_home, {}};
  if (is_absolute(home)) return {std::string(home) + "/.local/state" + record_in_state_home, {}};
  return {{}, "neither XDG_STATE_HOME nor HOME names a directory"};
}

PlaceFound default_record_file() {
  return default_record_file(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string make_record_directories(const std::string& file) {
  // Each directory on the way, from the top: an existing one is left as it is.
  for (size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    const std::string directory = file.substr(0, slash);
    if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return directory + ": " + std::strerror(errno);
  }
  return {};
}

std::string unsafe_directories(const std::string& file, uid_t user) {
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

}  // namespace record
