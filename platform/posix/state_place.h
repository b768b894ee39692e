#pragma once
// Where a POSIX system keeps a program's files: its state in
// $XDG_STATE_HOME/mind-nudge/, or ~/.local/state/mind-nudge/ when
// XDG_STATE_HOME is unset, empty or not an absolute path; its settings in
// $XDG_CONFIG_HOME/mind-nudge/, or ~/.config/mind-nudge/ likewise.

#include <string_view>

#include "platform/files.h"

namespace platform::posix {

// The file `name` there, from XDG_STATE_HOME and HOME (nullptr when unset).
PlaceFound state_file_in(const char* state_home, const char* home, std::string_view name);

// The same from XDG_CONFIG_HOME and HOME.
PlaceFound settings_file_in(const char* config_home, const char* home, std::string_view name);

}  // namespace platform::posix
