#include "platform/platform.h"
#include "services/screen/screen.h"
#include "services/screen/text_cells.h"

namespace screen {
namespace {

// Writes a glyph at the cursor with the wrap rule.
void put_glyph(uint8_t code) {
  ScreenState& s = state();
  if (s.cursor_column > s.columns) new_line();
  draw_glyph(code, s.cursor_row, s.cursor_column, s.foreground);
  ++s.cursor_column;
}

void tab_to_next_stop() {
  const ScreenState& s = state();
  do {
    put_glyph(' ');
  } while ((s.cursor_column - 1) % 8 != 0);
}

// The four cursor moves stay inside the text window.
void move_cursor(int row_step, int column_step) {
  ScreenState& s = state();
  const int row = s.cursor_row + row_step;
  const int column = s.cursor_column + column_step;
  if (row >= s.window_top && row <= s.window_bottom) s.cursor_row = static_cast<uint8_t>(row);
  if (column >= 1 && column <= s.columns) s.cursor_column = static_cast<uint8_t>(column);
}

bool fits_in_one_pass(Text text) {
  const ScreenState& s = state();
  if (text.size() > static_cast<size_t>(s.columns - (s.cursor_column - 1))) return false;
  for (char c : text)
    if (static_cast<uint8_t>(c) < 32) return false;
  return true;
}

// A text that fits the rest of the row and holds no control codes: glyph after
// glyph, with no wrap test per character.
void print_in_one_pass(Text text) {
  ScreenState& s = state();
  draw_glyph_run(text, s.cursor_row, s.cursor_column, s.foreground);
  s.cursor_column = static_cast<uint8_t>(s.cursor_column + text.size());
}

// The text at the cursor, with a line end first when it does not fit the
// rest of the row; the caller marks the picture changed.
void write_text(Text text) {
  const ScreenState& s = state();
  mark_screen_used();
  const size_t room = static_cast<size_t>(s.columns - (s.cursor_column - 1));
  if (text.size() > room && s.cursor_column != 1) new_line();
  if (fits_in_one_pass(text)) {
    print_in_one_pass(text);
  } else {
    for (char c : text) write_char(static_cast<uint8_t>(c));
  }
}

}  // namespace

void write_char(uint8_t code) {
  ScreenState& s = state();
  mark_screen_used();
  switch (code) {
    case 7:
      platform::bell();
      break;
    case 9:
      tab_to_next_stop();
      break;
    case 10:
    case 13:
      new_line();
      break;
    case 11:
      s.cursor_row = s.window_top;
      s.cursor_column = 1;
      break;
    case 12:
      blank_text_rows(s.window_top, s.window_bottom);
      blank_text_rows(s.rows, s.rows);
      s.cursor_row = s.window_top;
      s.cursor_column = 1;
      break;
    case 28:
      move_cursor(0, 1);
      break;
    case 29:
      move_cursor(0, -1);
      break;
    case 30:
      move_cursor(-1, 0);
      break;
    case 31:
      move_cursor(1, 0);
      break;
    default:
      put_glyph(code);
      break;
  }
}

void new_line() {
  ScreenState& s = state();
  s.cursor_column = 1;
  if (s.cursor_row == s.rows) s.cursor_row = s.window_bottom;
  if (s.cursor_row == s.window_bottom) {
    scroll_text_window();
  } else {
    ++s.cursor_row;
  }
}

void print_text(Text text) {
  write_text(text);
  picture_changed();
}

void print_line(Text text) {
  write_text(text);
  new_line();
  picture_changed();
}

}  // namespace screen
