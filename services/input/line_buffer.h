#pragma once
// The line being typed, as text alone: its bytes, the cursor index and the
// insert mode, and the edits the editor's keys make on it.

#include <cstddef>
#include <optional>
#include <string>

#include "services/screen/screen.h"

namespace input {

inline constexpr size_t max_line_length = 255;

struct LineBuffer {
  std::string text;   // 0 to max_line_length bytes
  size_t cursor = 0;  // 0 to text.size()
  bool insert = false;
};

// What an edit changed, for redrawing: the text from `first_changed` on is
// new, and the text became `lost` bytes shorter.
struct LineChange {
  size_t first_changed = 0;
  size_t lost = 0;
};

// Places a run of typed bytes at the cursor (inserted or overwriting by the
// mode); the cursor ends after it. nullopt, and nothing changed, when the line
// would grow past max_line_length.
std::optional<LineChange> place_run(LineBuffer& line, screen::Text run);

// Backspace: the byte before the cursor, or the one under it at the start.
std::optional<LineChange> delete_before(LineBuffer& line);
// Del: the byte under the cursor; nothing at the end.
std::optional<LineChange> delete_under(LineBuffer& line);
std::optional<LineChange> erase_to_end(LineBuffer& line);
std::optional<LineChange> erase_all(LineBuffer& line);

// Cursor targets of the word moves (a word is a run of ASCII letters and digits).
size_t word_left_target(const LineBuffer& line);
size_t word_right_target(const LineBuffer& line);

// The blanks that Tab places: up to the next multiple of 8 of the cursor index.
size_t tab_width(size_t cursor);

}  // namespace input
