#pragma once
// The screen side of the line editor. The line is drawn from where the editor
// started, with the text output's wrap and scroll; the screen cursor always
// stands on the cell of one index of the line and never rests past the last
// column.

#include <cstddef>
#include <cstdint>

#include "services/input/line_buffer.h"

namespace input {

struct LineDisplay {
  size_t shown = 0;  // the index whose cell the screen cursor is on
};

// Whether the line is ended (the cursor goes to the next row) when it finishes.
enum class LineEnd : uint8_t { end_line, stay_on_line };

// Moves a pending wrap on to the next row, as the first cell of the line.
void begin_display();

// Moves the screen cursor to `target`: left by cells, right by writing the
// line's characters again.
void show_cursor_move(LineDisplay& display, const LineBuffer& line, size_t target);

// Writes the line again from the first changed index, blanks over what it
// lost, and moves the screen cursor back to the line's cursor.
void show_change(LineDisplay& display, const LineBuffer& line, LineChange change);

// Marks or unmarks the cursor's cell by exclusive or: a full block in
// overwrite mode, a lower half block in insert mode.
void toggle_cursor_mark(const LineBuffer& line);

// Enter: writes the text from the cursor on again; then either ends the line
// from the cursor's row or leaves the screen cursor after the text.
void show_finish(LineDisplay& display, const LineBuffer& line, LineEnd end);

}  // namespace input
