#pragma once
// The pixels of a straight segment whose ends both lie inside the clip rectangle.

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

namespace draw {

// A segment that is neither a row nor a column, as paint_segment paints it.
void paint_sloped_segment(int x1, int y1, int x2, int y2, uint8_t colour);

// Paints the segment in `colour`, both ends included. The minor coordinate
// steps once the exact line is a quarter of a pixel beyond it, which gives
// the pixels floor(i * minor / major + 3/4); a segment and its reverse paint
// the same pixels. A column (every step of the walk draws one) and a row are
// filled as such, inline.
inline void paint_segment(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 == x2)
    return platform::framebuffer().fill_column(x1, std::min(y1, y2), std::max(y1, y2), colour);
  if (y1 == y2)
    return platform::framebuffer().fill_span(std::min(x1, x2), std::max(x1, x2), y1, colour);
  paint_sloped_segment(x1, y1, x2, y2, colour);
}

}  // namespace draw
