/*
 * Works out a window's settings at the start and end of a run, so that a fit given for one run
 * does not become the kept one.
 */
#include "program/window_settings.h"

namespace program {

platform::WindowSettings settings_for_run(const platform::WindowSettings& kept,
                                          const CommandLine& command_line) {
  platform::WindowSettings settings = kept;
  if (command_line.whole_factors) settings.fit = platform::Fit::whole_factors;
  return settings;
}

platform::WindowSettings settings_to_keep(const platform::WindowSettings& kept,
                                          const platform::WindowSettings& ended, bool fit_changed) {
  platform::WindowSettings settings = ended;
  // ended.fit may only be the command line's whole_factors.
  if (!fit_changed) settings.fit = kept.fit;
  return settings;
}

}  // namespace program
