// draw_line's clipping: Cohen-Sutherland to the clip rectangle, then the raster.

#include <bit>
#include <cstdlib>

#include "services/draw/draw.h"
#include "services/draw/raster.h"
#include "services/stops/stops.h"

namespace draw {

namespace {

enum Outside : int { left = 1, right = 2, top = 4, bottom = 8 };

struct Point {
  int32_t x;
  int32_t y;
};

int outcode(Point p, const screen::ScreenState& s) {
  int code = 0;
  if (p.x < s.clip_left) code |= left;
  if (p.x > s.clip_right) code |= right;
  if (p.y < s.clip_top) code |= top;
  if (p.y > s.clip_bottom) code |= bottom;
  return code;
}

int significant_bits(int64_t value) {
  return std::bit_width(static_cast<uint64_t>(value < 0 ? -value : value));
}

// The quotients are 16-bit: a dividend more than 14 bits longer than its
// divisor could give one that does not fit.
void check_quotient_fits(int64_t dividend, int64_t divisor) {
  if (significant_bits(dividend) > significant_bits(divisor) + 14)
    stops::raise_fatal_error(stops::ErrorCode::overflow);
}

// n / d to the nearest integer, halves away from zero.
int32_t rounded_quotient(int64_t n, int64_t d) {
  const int64_t magnitude = (2 * std::llabs(n) + std::llabs(d)) / (2 * std::llabs(d));
  return static_cast<int32_t>((n < 0) != (d < 0) ? -magnitude : magnitude);
}

// The coordinate o of an end, moved along the segment to where its other
// coordinate c reaches the boundary b: o + (o' - o) * (b - c) / (c' - c),
// formed as a whole quotient and the remainder's share.
int32_t cross_boundary(int32_t o, int32_t o_far, int32_t c, int32_t c_far, int32_t b) {
  const int32_t span = o_far - o;
  const int32_t across = c_far - c;
  const int32_t part = b - c;
  check_quotient_fits(span, across);
  const int32_t quotient = span / across;
  const int64_t remainder_share = static_cast<int64_t>(span % across) * part;
  check_quotient_fits(remainder_share, across);
  return o + quotient * part + rounded_quotient(remainder_share, across);
}

// Moves `end` onto the boundary named by the lowest bit of its outcode.
void clip_end(Point& end, Point far, int code, const screen::ScreenState& s) {
  if (code & (left | right)) {
    const int32_t b = (code & left) ? s.clip_left : s.clip_right;
    end.y = cross_boundary(end.y, far.y, end.x, far.x, b);
    end.x = b;
  } else {
    const int32_t b = (code & top) ? s.clip_top : s.clip_bottom;
    end.x = cross_boundary(end.x, far.x, end.y, far.y, b);
    end.y = b;
  }
}

// Paints the part of the segment inside the clip rectangle, one end or both
// outside it. The new point (the second end) is clipped first, then the
// pen's end.
void paint_clipped(Point start, Point end, const screen::ScreenState& s) {
  int start_code = outcode(start, s);
  int end_code = outcode(end, s);
  while (start_code | end_code) {
    if (start_code & end_code) return;
    if (end_code) {
      clip_end(end, start, end_code, s);
      end_code = outcode(end, s);
    } else {
      clip_end(start, end, start_code, s);
      start_code = outcode(start, s);
    }
  }
  paint_segment(start.x, start.y, end.x, end.y, s.drawing_colour);
}

}  // namespace

void draw_clipped_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  paint_clipped({x1, y1}, {x2, y2}, screen::state());
}

}  // namespace draw
