#pragma once
// Prompted line input: the prompt, one typed (or piped) line, and its answer.

#include <cstdint>
#include <string>

#include "services/screen/screen.h"

namespace input {

// input_line's flags: bit 0 and bit 1 of the caller's byte.
enum class InputFlags : uint8_t {
  none = 0,              // "? " after the prompt, the line ended after Enter
  no_question_mark = 1,  // no "? " after the prompt
  stay_on_line = 2,      // the line is not ended after Enter
};
constexpr InputFlags operator|(InputFlags a, InputFlags b) {
  return static_cast<InputFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool has_flag(InputFlags flags, InputFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

// Writes the prompt (and "? " unless flagged off), reads one line from the
// keyboard's line editor, or from standard input when that is not the console,
// and stores its answer. A line not of the answer's form gets "Redo from
// start" and the prompt again.
void input_line(screen::Text prompt, InputFlags flags, std::string& answer);

}  // namespace input
