#pragma once
// The player's kept window settings and the command line: an option the
// command line gives holds for its run alone, so what is kept for the next
// run is what the file said, with what the player changed in the window.

#include "platform/settings.h"
#include "program/command_line.h"

namespace program {

// The settings the window starts with: the kept ones, the command line's
// options (--whole-factors) over them.
platform::WindowSettings settings_for_run(const platform::WindowSettings& kept,
                                          const CommandLine& command_line);

// What to keep for the next run, from the settings the window `ended` with:
// its size, full screen and bell as they ended, and the fit as kept unless
// the player changed it in the window (`fit_changed`).
platform::WindowSettings settings_to_keep(const platform::WindowSettings& kept,
                                          const platform::WindowSettings& ended, bool fit_changed);

}  // namespace program
