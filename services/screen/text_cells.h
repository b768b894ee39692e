#pragma once
// Pixel work on whole text cells and rows, shared by the screen operations.

#include <cstdint>
#include <string_view>

namespace screen {

// Draws the glyphs of `codes` in the cells from (row, column) on to the right;
// the caller has made sure they fit the row.
void draw_glyph_run(std::string_view codes, int row, int column, uint8_t colour);

// Sets every pixel of text rows first_row..last_row (1-based) to the background.
void blank_text_rows(int first_row, int last_row);

// Moves text rows window_top + 1 .. window_bottom up by one row and blanks
// row window_bottom; a window of one row is only blanked.
void scroll_text_window();

}  // namespace screen
