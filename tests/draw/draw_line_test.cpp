// draw_line against the closed formula of its pixels, with and without
// clipping, on many segments from a fixed-seed generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "services/draw/draw.h"
#include "tests/draw/draw_test_support.h"

namespace {

using draw_test::Pixel;
using draw_test::Pixels;

struct Segment {
  int x1;
  int y1;
  int x2;
  int y2;
};

// floor(n / d) for d > 0.
int64_t floor_div(int64_t n, int64_t d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The pixels of a segment by the closed formula: along the major axis, the
// minor offset floor(i * minor / major + 3/4); ordered like painted_pixels.
Pixels formula_pixels(Segment s, uint8_t colour) {
  if (s.x2 < s.x1) s = Segment{s.x2, s.y2, s.x1, s.y1};
  const int64_t dx = s.x2 - s.x1;
  const int64_t dy = std::abs(s.y2 - s.y1);
  const int sign = s.y2 >= s.y1 ? 1 : -1;
  if (dx == 0 && dy == 0) return {{s.x1, s.y1, colour}};
  Pixels pixels;
  if (dy < dx) {
    for (int64_t i = 0; i <= dx; ++i)
      pixels.push_back({static_cast<int>(s.x1 + i),
                        static_cast<int>(s.y1 + sign * floor_div(4 * i * dy + 3 * dx, 4 * dx)),
                        colour});
  } else {
    for (int64_t i = 0; i <= dy; ++i)
      pixels.push_back({static_cast<int>(s.x1 + floor_div(4 * i * dx + 3 * dy, 4 * dy)),
                        static_cast<int>(s.y1 + sign * i), colour});
  }
  std::sort(pixels.begin(), pixels.end(),
            [](const Pixel& a, const Pixel& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  return pixels;
}

Pixels inside(const Pixels& pixels, int left, int top, int right, int bottom) {
  Pixels kept;
  for (const Pixel& p : pixels)
    if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) kept.push_back(p);
  return kept;
}

void draw(Segment s) {
  draw::draw_line(static_cast<int16_t>(s.x1), static_cast<int16_t>(s.y1),
                  static_cast<int16_t>(s.x2), static_cast<int16_t>(s.y2));
}

class LineFixture : public ::testing::Test {
 protected:
  explicit LineFixture(int mode) { draw_test::start_in_mode(mode); }

  int between(int low, int high) {
    return low + static_cast<int>(generator_() % static_cast<uint32_t>(high - low + 1));
  }

  // Draws the segment and returns what it painted inside the bounds, which
  // are then cleared again.
  Pixels painted_by(Segment s, int left, int top, int right, int bottom) {
    draw(s);
    Pixels painted = draw_test::painted_pixels(left, top, right, bottom);
    draw_test::clear_area(left, top, right, bottom);
    return painted;
  }

  std::mt19937 generator_{20240601};
};

class DrawLine : public LineFixture {
 protected:
  DrawLine() : LineFixture(12) {}
};

TEST_F(DrawLine, SegmentAndItsReversePaintTheClosedFormula) {
  screen::state().drawing_colour = 9;
  for (int n = 0; n < 3000; ++n) {
    // Short segments in every direction as well as long ones.
    const int reach = n % 2 == 0 ? 12 : 639;
    const Segment s{between(0, 639), between(0, 479), 0, 0};
    const Segment t{s.x1, s.y1, std::clamp(s.x1 + between(-reach, reach), 0, 639),
                    std::clamp(s.y1 + between(-reach, reach), 0, 479)};
    const int left = std::min(t.x1, t.x2), right = std::max(t.x1, t.x2);
    const int top = std::min(t.y1, t.y2), bottom = std::max(t.y1, t.y2);
    const Pixels expected = formula_pixels(t, 9);
    ASSERT_EQ(painted_by(t, left, top, right, bottom), expected)
        << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2;
    ASSERT_EQ(painted_by({t.x2, t.y2, t.x1, t.y1}, left, top, right, bottom), expected)
        << "reversed " << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2;
  }
}

// Where a boundary crosses a row, a column or an exact diagonal, it crosses
// at a whole pixel and the clipped segment goes on exactly as the unclipped
// one. (On other slopes the crossing is rounded to a pixel, and the clipped
// segment may step its minor coordinate at other places.)
TEST_F(DrawLine, RowsColumnsAndDiagonalsClipToTheirInScreenPixels) {
  const int directions[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int n = 0; n < 2000; ++n) {
    const int* direction = directions[n % 4];
    const int length = between(-6000, 6000);
    const Segment s{between(-3000, 3600), between(-3000, 3500), 0, 0};
    const Segment t{s.x1, s.y1, s.x1 + direction[0] * length, s.y1 + direction[1] * length};
    const Pixels expected = inside(formula_pixels(t, 15), 0, 0, 639, 479);
    const int left = std::clamp(std::min(t.x1, t.x2), 0, 639);
    const int right = std::clamp(std::max(t.x1, t.x2), 0, 639);
    const int top = std::clamp(std::min(t.y1, t.y2), 0, 479);
    const int bottom = std::clamp(std::max(t.y1, t.y2), 0, 479);
    ASSERT_EQ(painted_by(t, left, top, right, bottom), expected)
        << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2;
  }
}

// Distance of the pixel's centre from the infinite line through the segment.
double distance_from_line(Pixel p, Segment s) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  return std::abs(dy * (p.x - s.x1) - dx * (p.y - s.y1)) / std::hypot(dx, dy);
}

// In mode 7, whose smaller picture is quicker to read back after each segment.
class DrawClippedLine : public LineFixture {
 protected:
  DrawClippedLine() : LineFixture(7) {}
};

TEST_F(DrawClippedLine, StaysInsideTheClipRectangleAndOnTheLine) {
  screen::ScreenState& state = screen::state();
  state.clip_left = 60;
  state.clip_top = 40;
  state.clip_right = 200;
  state.clip_bottom = 130;
  int painted_segments = 0;
  for (int n = 0; n < 3000; ++n) {
    const Segment s{between(-900, 1100), between(-900, 1000), between(-900, 1100),
                    between(-900, 1000)};
    draw(s);
    const Pixels painted = draw_test::painted_pixels();
    draw_test::clear_area(0, 0, 319, 199);
    if (!painted.empty()) ++painted_segments;
    for (const Pixel& p : painted) {
      ASSERT_TRUE(p.x >= 60 && p.x <= 200 && p.y >= 40 && p.y <= 130) << p.x << "," << p.y;
      // Each boundary an end is moved to rounds it by up to half a pixel, from
      // the already rounded point of the boundary before; the raster adds up
      // to three quarters of a pixel.
      ASSERT_LE(distance_from_line(p, s), 2.0)
          << p.x << "," << p.y << " from " << s.x1 << "," << s.y1 << " to " << s.x2 << "," << s.y2;
    }
  }
  EXPECT_GT(painted_segments, 200);  // the loop did exercise the clipping
}

}  // namespace
