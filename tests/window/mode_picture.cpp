/*
 * Reduces a window capture to palette numbers at the mode's own resolution and reads text back
 * from them. sample takes one window pixel for each mode pixel and nearest_colour gives its
 * number; cell_bits packs a cell into one byte per line, and cell_character searches the font for
 * the same bytes. Characters are thus known by shape alone, and shows_text asks cell_colour for
 * the colour separately. Text rows and columns count from 1, pixels from 0.
 */
#include "tests/window/mode_picture.h"

#include <algorithm>
#include <array>

#include "fonts/glyphs.h"

namespace window_test {
namespace {

// Levels 0 to 63 of the default palette, red, green, blue.
constexpr std::array<std::array<int, 3>, 16> default_levels{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// How far a window pixel may lie from a palette colour, per component, and
// still count as that colour (rounding in the scaler, nothing more).
constexpr int tolerance = 12;

int level_to_8_bits(int level) {
  // Adding 31, half the divisor, rounds to the nearest: levels 0, 21, 42 and 63 become 0, 85, 170
  // and 255.
  return (level * 255 + 31) / 63;
}

// The default palette's colours as the window shows them, 0xRRGGBB.
uint32_t palette_rgb(int colour) {
  const auto& levels = default_levels[static_cast<size_t>(colour)];
  return static_cast<uint32_t>(level_to_8_bits(levels[0]) << 16 | level_to_8_bits(levels[1]) << 8 |
                               level_to_8_bits(levels[2]));
}

// Two palette colours differ by at least 85 in some component, far more than twice the tolerance,
// so at most one can match and the order of the search is free. For colour 10, 0x55FF55, a red of
// 0x60 is 11 off and passes; 0x62 is 13 off and gives unknown_colour, not the closest entry.
int nearest_colour(uint32_t rgb) {
  for (int colour = 0; colour < 16; ++colour) {
    const uint32_t expected = palette_rgb(colour);
    bool close = true;
    for (int shift : {16, 8, 0}) {
      const int actual = static_cast<int>((rgb >> shift) & 0xFF);
      close = close && std::abs(actual - static_cast<int>((expected >> shift) & 0xFF)) <= tolerance;
    }
    if (close) return colour;
  }
  return unknown_colour;
}

// Printable ASCII first, so that a blank cell reads as ' ' and not as code 0.
constexpr std::array<int, 256> search_order = [] {
  // The 95 printable codes and then the other 161 fill all 256 places. The first match wins in
  // cell_character, so where glyphs are alike the printable code is returned.
  std::array<int, 256> order{};
  int next = 0;
  for (int code = 32; code < 127; ++code) order[next++] = code;
  for (int code = 0; code < 256; ++code) {
    if (code < 32 || code >= 127) order[next++] = code;
  }
  return order;
}();

}  // namespace

PictureArea picture_area(int window_width, int window_height, bool whole_factors) {
  // In a window of 1000 by 800 the factor is 1: the picture is 640 by 480 at (180, 160). Without
  // whole factors it is 1000 by 750 at (0, 25). A window below 640 by 480 has factor 0 and also
  // takes the largest 4:3 fit.
  const int factor = std::min(window_width / 640, window_height / 480);
  const int width =
      whole_factors && factor >= 1 ? 640 * factor : std::min(window_width, window_height * 4 / 3);
  const int height = width * 3 / 4;
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

ModePicture sample(const Capture& capture, const ModeGeometry& geometry, bool whole_factors) {
  const PictureArea area = picture_area(capture.width, capture.height, whole_factors);
  ModePicture picture{geometry, {}};
  picture.colours.reserve(static_cast<size_t>(geometry.width) * geometry.height);
  for (int y = 0; y < geometry.height; ++y) {
    const int window_y = area.top + (2 * y + 1) * area.height / (2 * geometry.height);
    for (int x = 0; x < geometry.width; ++x) {
      // Aims at the middle of the mode pixel's span, away from edges where a scaler may blend
      // neighbours. With 640 pixels over a width of 1280, x = 1 covers window columns 2 and 3 and
      // reads 3.
      const int window_x = area.left + (2 * x + 1) * area.width / (2 * geometry.width);
      picture.colours.push_back(nearest_colour(capture.at(window_x, window_y)));
    }
  }
  return picture;
}

std::vector<uint8_t> cell_bits(const ModePicture& picture, int row, int column) {
  const int cell_height = picture.geometry.cell_height;
  std::vector<uint8_t> bits(static_cast<size_t>(cell_height), 0);
  for (int line = 0; line < cell_height; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const int colour = picture.at(8 * (column - 1) + bit, cell_height * (row - 1) + line);
      // The leftmost pixel is the highest bit, so a line lit at bits 3 and 4 gives 0x18.
      if (colour != 0) bits[static_cast<size_t>(line)] |= static_cast<uint8_t>(0x80 >> bit);
    }
  }
  return bits;
}

std::vector<uint8_t> glyph_bits(const ModeGeometry& geometry, uint8_t code) {
  // Callers compare the result with cell_bits, which has cell_height bytes, and vectors of unequal
  // length never match. A mode with another cell height would need its own font here.
  if (geometry.cell_height == 8) {
    const auto& glyph = fonts::glyphs_8x8[code];
    return {glyph.begin(), glyph.end()};
  }
  const auto& glyph = fonts::glyphs_8x16[code];
  return {glyph.begin(), glyph.end()};
}

char cell_character(const ModePicture& picture, int row, int column) {
  const std::vector<uint8_t> bits = cell_bits(picture, row, column);
  for (int code : search_order) {
    if (glyph_bits(picture.geometry, static_cast<uint8_t>(code)) == bits) {
      return static_cast<char>(code);
    }
  }
  return unmatched_cell;
}

// Trailing blanks stay, so the result has exactly as many characters as the mode has columns.
std::string row_text(const ModePicture& picture, int row) {
  std::string text;
  for (int column = 1; column <= picture.geometry.columns; ++column) {
    text.push_back(cell_character(picture, row, column));
  }
  return text;
}

namespace {

// The one colour of the cell's lit pixels: 0 when blank, unknown_colour when
// they are of more than one colour.
int cell_colour(const ModePicture& picture, int row, int column) {
  const int cell_height = picture.geometry.cell_height;
  int found = 0;
  for (int line = 0; line < cell_height; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const int colour = picture.at(8 * (column - 1) + bit, cell_height * (row - 1) + line);
      if (colour == 0) continue;
      // A second colour settles the answer at once; pixels of colour 0 are background and do not
      // count.
      if (found != 0 && colour != found) return unknown_colour;
      found = colour;
    }
  }
  return found;
}

}  // namespace

// Looks only at the cells under `text`: their neighbours may hold anything, and an empty text
// passes.
bool shows_text(const ModePicture& picture, int row, int column, std::string_view text,
                int colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int cell_column = column + static_cast<int>(i);
    if (cell_character(picture, row, cell_column) != text[i]) return false;
    // A blank has no lit pixels and so no colour to compare; its shape was checked above.
    if (text[i] != ' ' && cell_colour(picture, row, cell_column) != colour) return false;
  }
  return true;
}

}  // namespace window_test
