#pragma once
// The game's picture read back from a window capture: each pixel of the
// current mode sampled at its centre in the window and named by its palette
// colour, and text cells read back through the PC font's glyphs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/window/x_display.h"

namespace window_test {

struct ModeGeometry {
  int width;
  int height;
  int cell_height;  // cells are 8 pixels wide
  int columns;
  int rows;
};

inline constexpr ModeGeometry mode_7{320, 200, 8, 40, 25};
inline constexpr ModeGeometry mode_12{640, 480, 16, 80, 30};

// A colour number of the default palette, or unknown_colour for a window pixel
// that shows none of them.
inline constexpr int unknown_colour = -1;

struct ModePicture {
  ModeGeometry geometry;
  std::vector<int> colours;  // width * height colour numbers
  int at(int x, int y) const { return colours[static_cast<size_t>(y) * geometry.width + x]; }
};

// Where the window shows the picture, centred on black: the largest 4:3 area
// that fits; or, with --whole-factors, 640k x 480k for the largest whole k
// that fits, scaled down keeping 4:3 when the window is smaller than 640 x 480.
struct PictureArea {
  int left;
  int top;
  int width;
  int height;
};
PictureArea picture_area(int window_width, int window_height, bool whole_factors = false);

// Each mode pixel read at the window pixel under its centre.
ModePicture sample(const Capture& capture, const ModeGeometry& geometry,
                   bool whole_factors = false);

// One cell's lit pixels (any colour but 0), a byte per pixel row, bit 7 the
// leftmost pixel, as the glyph tables hold them. Row and column from 1.
std::vector<uint8_t> cell_bits(const ModePicture& picture, int row, int column);
// The glyph of code `code` in this mode's cell size.
std::vector<uint8_t> glyph_bits(const ModeGeometry& geometry, uint8_t code);

// The character whose glyph the cell shows exactly: printable ASCII first,
// ' ' for a blank cell. A blank glyph always reads as ' ', so code 0 is free to
// mean that no glyph matches: unmatched_cell.
inline constexpr char unmatched_cell = '\0';
char cell_character(const ModePicture& picture, int row, int column);
// The whole row read back, one character per column.
std::string row_text(const ModePicture& picture, int row);

// `text` at (row, column) with every non-blank cell in `colour`.
bool shows_text(const ModePicture& picture, int row, int column, std::string_view text, int colour);

}  // namespace window_test
