#pragma once
// The PC's character set: the glyphs of its 256 characters in the two cell
// sizes the screen modes use, and its mapping to Unicode.
//
// The glyph tables are generated at build time from the PC display fonts;
// nothing is loaded at run time.

#include <array>
#include <cstdint>
#include <optional>

namespace fonts {

// Rows of each glyph, top row first; bit 7 is the leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 256> glyphs_8x8;
extern const std::array<std::array<uint8_t, 16>, 256> glyphs_8x16;

// Code page 437 <-> Unicode (used at run time by the SDL backend to turn typed
// text into bytes). Code 0 maps to U+0000, which is no typed character.
char32_t unicode_from_cp437(uint8_t code);
// nullopt when code page 437 lacks the character, and for control characters.
std::optional<uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace fonts
