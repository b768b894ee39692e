#pragma once
// The flood fill behind "P".

#include <cstdint>

namespace draw {

// Fills the area around (x, y) inside the clip rectangle in `colour`, up to
// pixels of the colour `border`; (x, y) must lie inside the clip rectangle.
// Works in fixed storage: it allocates nothing and cannot run out of room.
void flood_fill(int x, int y, uint8_t colour, uint8_t border);

}  // namespace draw
