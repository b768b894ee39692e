/*
 * Edits the typed text and its cursor without drawing. Each edit returns the first changed index
 * and the number of bytes lost, which is enough for a redraw, or nullopt when there is nothing to
 * redraw. The cursor stays between 0 and the text's length throughout.
 */
#include "services/input/line_buffer.h"

#include <algorithm>

namespace input {
namespace {

bool is_word(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

}  // namespace

// With ABCD, cursor 3 and a run xy, overwriting gives ABCxy and inserting gives ABCxyD; the cursor
// ends at 5 in both.
std::optional<LineChange> place_run(LineBuffer& line, screen::Text run) {
  const size_t at = line.cursor;
  const size_t new_length =
      line.insert ? line.text.size() + run.size() : std::max(line.text.size(), at + run.size());
  if (new_length > max_line_length) return std::nullopt;
  if (line.insert) {
    line.text.insert(at, run);
  } else {
    line.text.replace(at, std::min(run.size(), line.text.size() - at), run);
  }
  line.cursor = at + run.size();
  return LineChange{at, 0};
}

std::optional<LineChange> delete_before(LineBuffer& line) {
  if (line.text.empty()) return std::nullopt;
  // At index 0 the cursor stays and the first byte goes; the check for empty text ensures there is
  // one.
  if (line.cursor > 0) --line.cursor;
  line.text.erase(line.cursor, 1);
  return LineChange{line.cursor, 1};
}

std::optional<LineChange> delete_under(LineBuffer& line) {
  if (line.cursor == line.text.size()) return std::nullopt;
  line.text.erase(line.cursor, 1);
  return LineChange{line.cursor, 1};
}

std::optional<LineChange> erase_to_end(LineBuffer& line) {
  const size_t lost = line.text.size() - line.cursor;
  if (lost == 0) return std::nullopt;
  line.text.resize(line.cursor);
  return LineChange{line.cursor, lost};
}

std::optional<LineChange> erase_all(LineBuffer& line) {
  const size_t lost = line.text.size();
  line.text.clear();
  line.cursor = 0;
  if (lost == 0) return std::nullopt;
  return LineChange{0, lost};
}

// Finds the nearest word start strictly before the cursor: in AB CD it goes from 5 to 3, then to
// 0; without a word it gives 0.
size_t word_left_target(const LineBuffer& line) {
  for (size_t at = line.cursor; at > 0; --at) {
    const size_t start = at - 1;
    if (is_word(line.text[start]) && (start == 0 || !is_word(line.text[start - 1]))) {
      return start;
    }
  }
  return 0;
}

size_t word_right_target(const LineBuffer& line) {
  size_t at = line.cursor;
  while (at < line.text.size() && is_word(line.text[at])) ++at;
  while (at < line.text.size() && !is_word(line.text[at])) ++at;
  return at;
}

size_t tab_width(size_t cursor) {
  // The result runs from 1 to 8: index 10 gives 6, and index 16 gives a full 8.
  return 8 - cursor % 8;
}

}  // namespace input
