// The process entry: reads the command line, then hands the game to the
// start, which runs on the program thread beside the window. The window
// starts with the player's kept settings, the command line's options over
// them for this run, and keeps what the player changed for the next.
#include <span>

#include "desktop/window_icon.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/standard_streams.h"
#include "platform/sdl/window_look.h"
#include "program/run_command.h"
#include "program/window_settings.h"

namespace {

int run_in_window(const program::CommandLine& command_line, void (*program)()) {
  const platform::KeptSettings kept = platform::load_settings();
  platform::sdl::WindowLook& look = platform::sdl::window_look();
  look.icon = std::span(desktop::window_icon_pixels,
                        static_cast<size_t>(desktop::window_icon_size * desktop::window_icon_size));
  look.icon_size = desktop::window_icon_size;
  look.settings = program::settings_for_run(kept.settings, command_line);
  platform::set_bell_muted(look.settings.bell_muted);
  const int code = platform::sdl::run(program);
  if (look.shown)
    platform::save_settings(
        kept, program::settings_to_keep(kept.settings, look.settings, look.fit_changed));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  platform::sdl::open_missing_standard_streams();
  return program::run_command(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)),
                              run_in_window);
}
