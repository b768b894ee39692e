/*
 * Locale-free byte operations on text, without shared state.
 */
#include "services/input/text_helpers.h"

namespace input {

std::string to_upper(screen::Text source) {
  std::string result(source);
  for (char& byte : result) {
    // Capitals lie 32 below the small letters: 'a' (97) becomes 'A' (65).
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 32);
  }
  return result;
}

bool text_equals(screen::Text a, screen::Text b) {
  return a == b;
}

void assign_text(std::string& target, screen::Text source) {
  target.assign(source);
}

}  // namespace input
