/*
 * Paints text cells into the framebuffer, blanks text rows and scrolls the text window. Rows and
 * columns count from 1 and become pixels counted from 0, by the mode's cell height and a width of
 * 8. A glyph row is written as eight pixels in one 64-bit word: bit_spreads turns its bits into a
 * mask, which lets the colour through where the glyph has ink.
 */
#include <array>
#include <cstdint>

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

// A glyph row's eight bits as eight pixel bytes: 0xFF where the bit is set,
// leftmost pixel (bit 7) in the lowest byte.
constexpr std::array<uint64_t, 256> make_bit_spreads() {
  std::array<uint64_t, 256> spreads{};
  // For example 0x81 has its first and last pixels set, x = 0 and x = 7, and becomes
  // 0xFF000000000000FF.
  for (int bits = 0; bits < 256; ++bits)
    for (int x = 0; x < 8; ++x)
      if ((bits & (0x80 >> x)) != 0) spreads[bits] |= uint64_t{0xFF} << (8 * x);
  return spreads;
}
constexpr std::array<uint64_t, 256> bit_spreads = make_bit_spreads();

// Whether the cell lies on the picture (the start-up text screen has none).
bool cell_on_picture(int row, int column) {
  const ScreenState& s = state();
  return s.pixel_height > 0 && row >= 1 && row <= s.rows && column >= 1 && column <= s.columns;
}

}  // namespace

void draw_glyph(uint8_t code, int row, int column, uint8_t colour) {
  const char one = static_cast<char>(code);
  draw_glyph_run(std::string_view(&one, 1), row, column, colour);
}

void draw_glyph_run(std::string_view codes, int row, int column, uint8_t colour) {
  // Only the first cell is checked against the picture, so the caller has to keep the rest of the
  // run within the row.
  if (codes.empty() || !state().glyphs_painted || !cell_on_picture(row, column)) return;
  const int height = state().cell_height;
  const uint64_t ink = colour * platform::every_byte;
  platform::Framebuffer& picture = platform::framebuffer();
  int left = 8 * (column - 1);
  const int top = height * (row - 1);
  for (char code : codes) {
    const uint8_t* rows = glyph_rows(static_cast<uint8_t>(code));
    picture.set_eight_column(left, top, height,
                             [rows, ink](int y) { return bit_spreads[rows[y]] & ink; });
    left += 8;
  }
}

void xor_glyph(uint8_t code, int row, int column, uint8_t colour) {
  if (!cell_on_picture(row, column)) return;
  const int height = state().cell_height;
  const uint8_t* rows = glyph_rows(code);
  const int left = 8 * (column - 1);
  const int top = height * (row - 1);
  const uint64_t ink = (colour & 0x0F) * platform::every_byte;
  platform::Framebuffer& picture = platform::framebuffer();
  for (int y = 0; y < height; ++y) {
    const uint64_t old = picture.get_eight(left, top + y);
    // Pixels outside the glyph keep their value, and drawing the same glyph again in the same
    // colour restores the cell: 7 under colour 15 becomes 8, then 7 again.
    picture.set_eight(left, top + y, old ^ (bit_spreads[rows[y]] & ink));
  }
}

void blank_text_rows(int first_row, int last_row) {
  const ScreenState& s = state();
  if (s.pixel_height == 0 || first_row > last_row) return;
  // Both pixel rows are included: with cells 16 high, text rows 2 to 3 are pixel rows 16 to 47.
  platform::framebuffer().fill_rows((first_row - 1) * s.cell_height, last_row * s.cell_height - 1,
                                    s.background);
}

void scroll_text_window() {
  const ScreenState& s = state();
  // A window of one row has nothing to move and is only blanked. With rows 1 to 24 of height 8,
  // the 184 pixel rows from 8 on move up to 0, and row 24 is then cleared.
  if (s.pixel_height > 0 && s.window_bottom > s.window_top) {
    const int height = s.cell_height;
    platform::framebuffer().move_rows((s.window_top - 1) * height, s.window_top * height,
                                      (s.window_bottom - s.window_top) * height);
  }
  blank_text_rows(s.window_bottom, s.window_bottom);
}

}  // namespace screen
