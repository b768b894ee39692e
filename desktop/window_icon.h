#pragma once
// The game's icon for its window, drawn at build time by make_icon (the
// generated window_icon.cpp): the same picture as the installed icons.

#include <cstdint>

namespace desktop {

extern const int window_icon_size;
extern const uint32_t window_icon_pixels[];  // size x size, 0xRRGGBB row by row

}  // namespace desktop
