#pragma once
// The line editor: reads keys until Enter, keeping the typed line on the screen.

#include <string>

#include "services/input/line_display.h"

namespace input {

// Edits a fresh line at the text cursor and returns its whole text (at most
// 255 bytes). `end` tells whether the line is ended after Enter.
std::string edit_line(LineEnd end);

}  // namespace input
