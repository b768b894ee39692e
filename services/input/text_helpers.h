#pragma once
// The text helpers the game decides its answers with.

#include <string>

#include "services/screen/screen.h"

namespace input {

// A copy of `source` with a to z (97 to 122) made capitals; every other byte,
// accented letters included, unchanged.
std::string to_upper(screen::Text source);

// True when both texts have the same length and the same bytes (case-sensitive).
bool text_equals(screen::Text a, screen::Text b);

// Gives `target` a copy of the bytes of `source`.
void assign_text(std::string& target, screen::Text source);

}  // namespace input
