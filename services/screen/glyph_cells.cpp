#include "fonts/glyphs.h"
#include "platform/platform.h"
#include "services/screen/screen.h"
#include "services/screen/text_cells.h"

namespace screen {
namespace {

// The rows of a glyph in the current mode's cell height.
const uint8_t* glyph_rows(uint8_t code) {
  if (state().cell_height == 8) return fonts::glyphs_8x8[code].data();
  return fonts::glyphs_8x16[code].data();
}

// Whether the cell lies on the picture (the start-up text screen has none).
bool cell_on_picture(int row, int column) {
  const ScreenState& s = state();
  return s.pixel_height > 0 && row >= 1 && row <= s.rows && column >= 1 && column <= s.columns;
}

}  // namespace

void draw_glyph(uint8_t code, int row, int column, uint8_t colour) {
  if (!cell_on_picture(row, column)) return;
  const int height = state().cell_height;
  const uint8_t* rows = glyph_rows(code);
  const int left = 8 * (column - 1);
  const int top = height * (row - 1);
  platform::Framebuffer& picture = platform::framebuffer();
  for (int y = 0; y < height; ++y) {
    const uint8_t bits = rows[y];
    for (int x = 0; x < 8; ++x)
      picture.set(left + x, top + y, (bits & (0x80 >> x)) != 0 ? colour : 0);
  }
}

void xor_glyph(uint8_t code, int row, int column, uint8_t colour) {
  if (!cell_on_picture(row, column)) return;
  const int height = state().cell_height;
  const uint8_t* rows = glyph_rows(code);
  const int left = 8 * (column - 1);
  const int top = height * (row - 1);
  platform::Framebuffer& picture = platform::framebuffer();
  for (int y = 0; y < height; ++y) {
    const uint8_t bits = rows[y];
    for (int x = 0; x < 8; ++x) {
      if ((bits & (0x80 >> x)) == 0) continue;
      const uint8_t old = picture.get(left + x, top + y);
      picture.set(left + x, top + y, static_cast<uint8_t>((old ^ colour) & 0x0F));
    }
  }
}

void blank_text_rows(int first_row, int last_row) {
  const ScreenState& s = state();
  if (s.pixel_height == 0 || first_row > last_row) return;
  platform::framebuffer().fill_rows((first_row - 1) * s.cell_height, last_row * s.cell_height - 1,
                                    s.background);
}

void scroll_text_window() {
  const ScreenState& s = state();
  if (s.pixel_height > 0 && s.window_bottom > s.window_top) {
    const int height = s.cell_height;
    platform::framebuffer().move_rows((s.window_top - 1) * height, s.window_top * height,
                                      (s.window_bottom - s.window_top) * height);
  }
  blank_text_rows(s.window_bottom, s.window_bottom);
}

}  // namespace screen
