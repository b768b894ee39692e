// The icon at every installed size: the game's field drawn by its services,
// cut and scaled by a whole factor, with nothing lost or blurred on the way.

#include <gtest/gtest.h>

#include "desktop/game_picture.h"
#include "desktop/icon_image.h"

namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t white = 0xFFFFFF;        // the marks, colour 15
constexpr uint32_t light_green = 0x55FF55;  // steps up, colour 10
constexpr uint32_t light_cyan = 0x55FFFF;   // steps down, colour 11

struct SizeCase {
  int size;
  int scale;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.size << "x" << c.size;
}

// The installed sizes, and the odd one out whose only whole factor is 1.
constexpr SizeCase sizes[] = {{32, 1}, {48, 2}, {64, 2}, {128, 4}, {256, 8}, {31, 1}};

// What game pixel (x, y) of a cut `side` pixels square shows: the marks three
// rows in from the top and the bottom, the walk's column under the middle of
// the marks, cyan above the cut's middle and green below it, one black row
// between the trace and each mark.
uint32_t expected_colour(int x, int y, int side) {
  const int column = side / 2;
  const int top_mark = 3;
  const int bottom_mark = side - 4;
  if ((y == top_mark || y == bottom_mark) && std::abs(x - column) <= desktop::mark_width / 2)
    return white;
  if (x != column || y <= top_mark + 1 || y >= bottom_mark - 1) return black;
  return y < side / 2 ? light_cyan : light_green;
}

class IconTest : public testing::TestWithParam<SizeCase> {};

TEST_P(IconTest, ShowsBothMarksAndTheTraceInWholeGamePixels) {
  const auto [size, scale] = GetParam();
  ASSERT_EQ(desktop::icon_scale(size), scale);
  const auto picture = desktop::draw_game_picture();
  ASSERT_TRUE(picture.has_value());
  const std::vector<uint32_t> icon = desktop::icon_pixels(*picture, size);
  ASSERT_EQ(icon.size(), static_cast<size_t>(size) * size);
  const int side = size / scale;
  int wrong = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint32_t expected = expected_colour(x / scale, y / scale, side);
      if (icon[static_cast<size_t>(y) * size + x] != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                      << icon[static_cast<size_t>(y) * size + x] << ", not " << expected;
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconTest, testing::ValuesIn(sizes));

}  // namespace
