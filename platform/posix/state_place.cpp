/*
 * Takes the first of the two environment values that is an absolute path and builds the file's
 * path from it as text alone; no directory is looked up or created.
 */
#include "platform/posix/state_place.h"

#include <string>

namespace platform::posix {
namespace {

bool is_absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

PlaceFound state_file_in(const char* state_home, const char* home, std::string_view name) {
  const std::string in_state_home = "/mind-nudge/" + std::string(name);
  if (is_absolute(state_home)) return {std::string(state_home) + in_state_home, {}};
  if (is_absolute(home)) return {std::string(home) + "/.local/state" + in_state_home, {}};
  return {{}, "neither XDG_STATE_HOME nor HOME names a directory"};
}

}  // namespace platform::posix
