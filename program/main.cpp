// The process entry: reads the command line, then hands the game to the
// start, which runs on the program thread beside the window.
#include <span>

#include "desktop/window_icon.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/standard_streams.h"
#include "platform/sdl/window_look.h"
#include "program/run_command.h"

namespace {

int run_in_window(const program::CommandLine& command_line, void (*program)()) {
  platform::sdl::window_look() = {
      std::span(desktop::window_icon_pixels,
                static_cast<size_t>(desktop::window_icon_size * desktop::window_icon_size)),
      desktop::window_icon_size, command_line.whole_factors};
  return platform::sdl::run(program);
}

}  // namespace

int main(int argc, char** argv) {
  platform::sdl::open_missing_standard_streams();
  return program::run_command(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)),
                              run_in_window);
}
