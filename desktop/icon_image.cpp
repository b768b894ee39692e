#include "desktop/icon_image.h"

#include "desktop/game_picture.h"

namespace desktop {
namespace {

// Black rows kept above the top mark and below the bottom mark.
constexpr int rows_beyond_marks = 3;

// The picture row shown on row `y` of a cut `side` pixels high: its upper half
// from the top mark down, its lower half up to the bottom mark.
int picture_row(int y, int side) {
  const int upper_rows = side / 2;
  if (y < upper_rows) return top_mark_row - rows_beyond_marks + y;
  return bottom_mark_row + rows_beyond_marks - (side - 1 - y);
}

}  // namespace

int icon_scale(int size) {
  int scale = 1;
  for (int factor = 2; size / factor >= smallest_cut; ++factor)
    if (size % factor == 0) scale = factor;
  return scale;
}

std::vector<uint32_t> icon_pixels(const platform::Picture& picture, int size) {
  const int scale = icon_scale(size);
  const int side = size / scale;
  const int left = walk_column - side / 2;
  std::vector<uint32_t> icon(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    const int row = picture_row(y / scale, side);
    for (int x = 0; x < size; ++x) {
      const uint8_t colour =
          picture.pixels[static_cast<size_t>(row) * picture.width + left + x / scale];
      icon[static_cast<size_t>(y) * size + x] =
          platform::rgb_from_rgb6(picture.palette[colour & 0x0F]);
    }
  }
  return icon;
}

}  // namespace desktop
