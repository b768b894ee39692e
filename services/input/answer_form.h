#pragma once
// Taking one text answer from a typed line.

#include <optional>
#include <string>

#include "services/screen/screen.h"

namespace input {

// The answer a line gives: leading blanks skipped; a quoted text up to its
// closing quote (or the end of the line), else the text up to the first comma
// with trailing spaces removed. Nothing but blanks may follow. nullopt when the
// line does not fit that form (a comma, or text after a closing quote).
std::optional<std::string> take_answer(screen::Text line);

}  // namespace input
