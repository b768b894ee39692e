#pragma once
// Answers read from standard input when it is not the console.

#include <optional>
#include <string>

#include "services/input/line_display.h"

namespace input {

// The next line of standard input as a line of the editor: a carriage return
// before its end dropped, each tab made blanks up to the next multiple of 8
// as the Tab key makes them, other control bytes dropped. The line is echoed
// after the prompt. nullopt when it is longer than the editor's 255 bytes
// (the line is refused, not cut; its rest is read and dropped without being
// kept). "Input past end of file" ends the program when standard input has
// ended. A break or an end request stops the wait for the line at once.
std::optional<std::string> read_piped_line(LineEnd end);

// Forgets what was read ahead of the last line (a fresh run).
void reset_piped_input();

}  // namespace input
