#pragma once
// The pixels of a straight segment whose ends both lie inside the clip rectangle.

#include <cstdint>

namespace draw {

// Paints the segment in `colour`, both ends included. The minor coordinate
// steps once the exact line is a quarter of a pixel beyond it, which gives
// the pixels floor(i * minor / major + 3/4); a segment and its reverse paint
// the same pixels.
void paint_segment(int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace draw
