#pragma once
// The player's settings of the window, kept between runs in a small file of
// its own, settings.ini in the program's settings directory
// (platform/files.h): the window's size, full screen or not, how the
// picture grows, and whether the bell sounds. The file is a few lines of
// "name=value"; it is replaced whole or not at all, and a damaged one is
// ignored with one warning.

#include <optional>
#include <string>
#include <string_view>

#include "platform/picture_layout.h"

namespace platform {

struct WindowSettings {
  std::optional<Size> window_size;  // out of full screen; none: the start's own size
  bool full_screen = false;
  Fit fit = Fit::fill;
  bool bell_muted = false;
  bool operator==(const WindowSettings&) const = default;
};

// The sizes a kept window may have.
inline constexpr Size smallest_kept_window{320, 240};
inline constexpr Size largest_kept_window{16384, 16384};

// The settings a file's text gives, or why it is damaged: a line that is not
// "name=value", or a known name with a value it cannot have. Blank lines,
// lines from "#" and names this version does not know are passed over.
struct SettingsRead {
  WindowSettings settings;
  std::string damage;  // empty when the text was taken
};
SettingsRead read_settings_text(std::string_view text);

// The file's text for `settings`.
std::string settings_text(const WindowSettings& settings);

// The settings of this run as the file had them at its start.
struct KeptSettings {
  std::string path;         // empty when no place can be named for the file
  WindowSettings settings;  // the defaults when the file is missing or damaged
};

// Reads the settings file; a damaged or unreadable one is said on standard
// error, once, and the defaults are taken.
KeptSettings load_settings();

// Writes `now` to the settings file when it differs from what the run began
// with; a failure is said on standard error.
void save_settings(const KeptSettings& kept, const WindowSettings& now);

}  // namespace platform
