#pragma once
// Shared set-up and read-back for the drawing language tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "services/screen/screen.h"

namespace draw_test {

struct Pixel {
  int x;
  int y;
  uint8_t colour;
  auto operator<=>(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& pixel);
using Pixels = std::vector<Pixel>;  // ordered by y, then x

// An inclusive rectangle of pixels in one colour; a row or a column mostly.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
  uint8_t colour;
};

// A fresh run in mode 12: pen (320, 240), drawing colour 15, black picture.
// Reports go to standard output only, and the end of the program leaves the
// picture and the pen as they were, so that a test can look at them after a
// failure.
platform::headless::HeadlessBackend& start_in_mode(int mode);

void place_pen(int x, int y);

// The outcome of one call of run_draw_commands.
struct Run {
  int exit_code;  // -1 when the call returned
  std::string report;
};
Run run_commands(platform::headless::HeadlessBackend& backend, screen::Text commands);

// A fresh run in mode 12 whose command strings must all return.
class Mode12Drawing : public ::testing::Test {
 protected:
  void run(const char* commands) {
    ASSERT_EQ(run_commands(backend_, commands).exit_code, -1) << commands;
  }
  platform::headless::HeadlessBackend& backend_ = start_in_mode(12);
};

// Every pixel that is not colour 0, or those of one rectangle only.
Pixels painted_pixels();
Pixels painted_pixels(int left, int top, int right, int bottom);

// The pixels of the areas, in the areas' colours; later areas win, and an
// area of colour 0 leaves its pixels out.
Pixels pixels_of(const std::vector<Area>& areas);

// Paints every pixel of the rectangle in colour 0.
void clear_area(int left, int top, int right, int bottom);

}  // namespace draw_test
