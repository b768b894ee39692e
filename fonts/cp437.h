#pragma once
// Code page 437, the PC's character set, against Unicode: used at build time
// to find each character's glyph in the fonts, and at run time by the
// backends to turn typed text into bytes.

#include <cstdint>
#include <optional>

namespace fonts {

// Code 0 maps to U+0000, which is no typed character.
char32_t unicode_from_cp437(uint8_t code);
// nullopt when code page 437 lacks the character, and for control characters.
std::optional<uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace fonts
