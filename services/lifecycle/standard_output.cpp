/*
 * Sends report text to the game's screen, the output stream or both, asking the platform again at
 * each call.
 */
#include "services/lifecycle/standard_output.h"

#include "platform/platform.h"
#include "services/screen/screen.h"

namespace lifecycle {
namespace {

void write_stream(std::string_view text) {
  for (char c : text) platform::write_stdout(static_cast<uint8_t>(c));
}

// True for a file or pipe, which gets the text alone, and for a console with a terminal, which
// gets it besides the screen.
bool copy_to_stream() {
  return !platform::stdout_is_console() || platform::stdout_is_terminal();
}

}  // namespace

void write_output(std::string_view text) {
  if (platform::stdout_is_console()) {
    for (char c : text) screen::write_char(static_cast<uint8_t>(c));
    screen::picture_changed();
  }
  if (copy_to_stream()) write_stream(text);
}

void write_output_line_end() {
  if (platform::stdout_is_console()) {
    screen::new_line();
    screen::picture_changed();
  }
  if (copy_to_stream()) write_stream("\n");
}

}  // namespace lifecycle
