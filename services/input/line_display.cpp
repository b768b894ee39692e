/*
 * Keeps the screen cursor in step with an index of the typed line. Moving right rewrites
 * characters and moving left only shifts the cursor, with display.shown counted along in both.
 * begin_display must come before the first cursor mark, and an edit must already be in the
 * LineBuffer when show_change draws it.
 */
#include "services/input/line_display.h"

#include "services/screen/screen.h"

namespace input {
namespace {

constexpr uint8_t blank = ' ';
constexpr uint8_t full_block = 219;
constexpr uint8_t lower_half_block = 220;

// Writes one cell and moves at once to the next row when it was the last
// column; a cell past the end of the text gets a blank to rest on.
void put_cell(uint8_t code, bool next_past_end) {
  screen::write_char(code);
  screen::ScreenState& state = screen::state();
  // A column past the last one is a wrap still pending; it is carried out here so that the cursor
  // has a real cell to stand on.
  if (state.cursor_column <= state.columns) return;
  screen::new_line();
  if (next_past_end) {
    screen::draw_glyph(blank, state.cursor_row, state.cursor_column, state.foreground);
  }
}

void write_text(LineDisplay& display, const LineBuffer& line, size_t to) {
  for (; display.shown < to; ++display.shown) {
    put_cell(static_cast<uint8_t>(line.text[display.shown]), display.shown + 1 >= line.text.size());
  }
}

void write_blanks(LineDisplay& display, size_t count) {
  for (size_t i = 0; i < count; ++i, ++display.shown) put_cell(blank, true);
}

// One cell left per step, from column 1 to the last column of the row above.
void step_back(LineDisplay& display, size_t count) {
  screen::ScreenState& state = screen::state();
  // At column 1 of the window's top row the cursor cannot go back, yet shown still counts down.
  for (size_t i = 0; i < count; ++i, --display.shown) {
    if (state.cursor_column > 1) {
      --state.cursor_column;
    } else if (state.cursor_row > state.window_top) {
      --state.cursor_row;
      state.cursor_column = state.columns;
    }
  }
}

void move_to(LineDisplay& display, const LineBuffer& line, size_t target) {
  if (target < display.shown) {
    step_back(display, display.shown - target);
  } else {
    write_text(display, line, target);
  }
}

}  // namespace

void begin_display() {
  screen::ScreenState& state = screen::state();
  if (state.cursor_column <= state.columns) return;
  screen::new_line();
  screen::draw_glyph(blank, state.cursor_row, state.cursor_column, state.foreground);
  screen::picture_changed();
}

void show_cursor_move(LineDisplay& display, const LineBuffer& line, size_t target) {
  move_to(display, line, target);
  screen::picture_changed();
}

// Backspace at index 2 of ABCD leaves ACD with the change {1, 1}: step back to 1, write CD, put
// one blank over the old D, then step back from 4 to 1.
void show_change(LineDisplay& display, const LineBuffer& line, LineChange change) {
  move_to(display, line, change.first_changed);
  write_text(display, line, line.text.size());
  write_blanks(display, change.lost);
  step_back(display, display.shown - line.cursor);
  screen::picture_changed();
}

// A second call restores the cell, as long as the cursor, insert mode and colour are the same both
// times.
void toggle_cursor_mark(const LineBuffer& line) {
  const screen::ScreenState& state = screen::state();
  screen::xor_glyph(line.insert ? lower_half_block : full_block, state.cursor_row,
                    state.cursor_column, state.foreground);
  screen::picture_changed();
}

void show_finish(LineDisplay& display, const LineBuffer& line, LineEnd end) {
  write_text(display, line, line.text.size());
  if (end == LineEnd::end_line) {
    step_back(display, display.shown - line.cursor);
    screen::new_line();
  }
  screen::picture_changed();
}

}  // namespace input
