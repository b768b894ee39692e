#pragma once
// Where in the game's code the program is, for the line number and the
// address of a report.

#include <cstdint>
#include <span>

namespace lifecycle {

// The start of a labelled line in the game's code and its line number.
struct LineLabel {
  uint16_t start;
  uint16_t line;
};

// The game's table of labelled lines, ordered by start.
void set_line_labels(std::span<const LineLabel> labels);

// The code position of the operation running now (its return point).
uint16_t code_site();

// The line number of the labelled line that holds `site`: the entry with the
// greatest start before it, the larger number of two with the same start;
// 0 when no entry lies before it.
uint16_t line_number_at(uint16_t site);

// The code segment of the game's module, shown before the site in a report.
inline constexpr uint16_t game_code_segment = 0x0F3A;

}  // namespace lifecycle
