/*
 * Paints a sloped segment pixel by pixel. The ends are first put in order from left to right, then
 * walk follows the longer axis and uses an integer error term to decide when the shorter one steps
 * too.
 */
#include "services/draw/raster.h"

#include <cstdlib>
#include <utility>

#include "platform/platform.h"

namespace draw {

namespace {

struct Step {
  int x;
  int y;
};

// The error-term walk along the major axis: major + 1 pixels.
void walk(int x, int y, int major, int minor, Step major_step, Step minor_step, uint8_t colour) {
  platform::Framebuffer& framebuffer = platform::framebuffer();
  // A minor step is due once the error reaches 0. With major 4 and minor 1 it starts at 0, so y
  // steps right after the first pixel, then falls to -12 and climbs by 4.
  int error = 4 * minor - major;
  for (int i = 0; i <= major; ++i) {
    framebuffer.set(x, y, colour);
    if (error >= 0) {
      x += minor_step.x;
      y += minor_step.y;
      error += 4 * (minor - major);
    } else {
      error += 4 * minor;
    }
    x += major_step.x;
    y += major_step.y;
  }
}

}  // namespace

void paint_sloped_segment(int x1, int y1, int x2, int y2, uint8_t colour) {
  // The quarter-pixel threshold is not symmetric, so both directions must be walked from the same
  // end to paint the same pixels.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int y_step = y2 > y1 ? 1 : -1;
  if (dy < dx) {
    walk(x1, y1, dx, dy, Step{1, 0}, Step{0, y_step}, colour);
  } else {
    walk(x1, y1, dy, dx, Step{0, y_step}, Step{1, 0}, colour);
  }
}

}  // namespace draw
