/*
 * Joins a path from the environment values passed in, by string work alone: the disk is not looked
 * at, so the directory may not exist yet.
 */
#include "platform/posix/state_place.h"

#include <string>

namespace platform::posix {
namespace {

// The null test must come first; an empty string then fails on its terminator.
bool is_absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// The file `name` in `xdg_home`/mind-nudge/, or in ~/`fallback`/mind-nudge/;
// `variable` names the first for the error.
PlaceFound file_in(const char* xdg_home, const char* home, std::string_view fallback,
                   std::string_view variable, std::string_view name) {
  const std::string in_place = "/mind-nudge/" + std::string(name);
  if (is_absolute(xdg_home)) return {std::string(xdg_home) + in_place, {}};
  // With `home` /home/u, `fallback` .local/state and `name` log, this gives
  // /home/u/.local/state/mind-nudge/log.
  if (is_absolute(home)) return {std::string(home) + "/" + std::string(fallback) + in_place, {}};
  // A relative value counts as unset here too.
  return {{}, "neither " + std::string(variable) + " nor HOME names a directory"};
}

}  // namespace

PlaceFound state_file_in(const char* state_home, const char* home, std::string_view name) {
  return file_in(state_home, home, ".local/state", "XDG_STATE_HOME", name);
}

PlaceFound settings_file_in(const char* config_home, const char* home, std::string_view name) {
  return file_in(config_home, home, ".config", "XDG_CONFIG_HOME", name);
}

}  // namespace platform::posix
