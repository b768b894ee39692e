#pragma once
// The PC's character set drawn: the glyphs of its 256 characters in the two
// cell sizes the screen modes use (the character set's mapping to Unicode is
// fonts/cp437.h).
//
// The glyph tables are generated at build time from the PC display fonts;
// nothing is loaded at run time.

#include <array>
#include <cstdint>

namespace fonts {

// Rows of each glyph, top row first; bit 7 is the leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 256> glyphs_8x8;
extern const std::array<std::array<uint8_t, 16>, 256> glyphs_8x16;

}  // namespace fonts
