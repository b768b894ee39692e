#pragma once
// Prompted line input: the prompt, one typed (or piped) line, and its answer.

#include <cstdint>
#include <string>

#include "services/screen/screen.h"

namespace input {

// Bits of input_line's flags.
inline constexpr uint8_t no_question_mark = 1;  // no "? " after the prompt
inline constexpr uint8_t stay_on_line = 2;      // the line is not ended after Enter

// Writes the prompt (and "? " unless flagged off), reads one line from the
// keyboard's line editor, or from standard input when that is not the console,
// and stores its answer. A line not of the answer's form gets "Redo from
// start" and the prompt again.
void input_line(screen::Text prompt, uint8_t flags, std::string& answer);

}  // namespace input
