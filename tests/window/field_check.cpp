/*
 * Judges a picture of the field after a whole walk. shows_finished_field looks for the trace
 * first, since the end it reaches decides the row and colour expected under the pen and the texts
 * that must follow. The check of marks and blanks passes over column 470 between the ends and over
 * the text cells, because find_trace and check_texts answer for those. The first check to fail
 * returns its message and ends the comparison.
 */
#include <string>

#include "tests/window/game_screens.h"

namespace window_test {
namespace {

constexpr int trace_x = 470;
constexpr int top_end = 40;      // the pen's row at position +200
constexpr int bottom_end = 440;  // at position -200
// One row beyond the trace's range at either end, so on_trace_column does not exempt the marks'
// own pixels in column 470.
constexpr int mark_rows[] = {39, 441};
constexpr int mark_left = 460, mark_right = 480;
// The text rows 12 to 15, columns 1 to 44 (the texts, the answer's mark).
constexpr int text_top = 16 * 11, text_bottom = 16 * 15 - 1, text_right = 8 * 44 - 1;

// Both rows are inclusive. The default, with bottom above top, is an empty run.
struct Trace {
  int top = 0;
  int bottom = -1;
};

bool on_mark(int x, int y) {
  return (y == mark_rows[0] || y == mark_rows[1]) && x >= mark_left && x <= mark_right;
}
bool on_trace_column(int x, int y) {
  return x == trace_x && y >= top_end && y <= bottom_end;
}
// Pixel rows 176 to 239 and columns 0 to 351. There is no left bound because the scan starts at x
// = 0.
bool in_text_cells(int x, int y) {
  return y >= text_top && y <= text_bottom && x <= text_right;
}

// A text row's first 44 cells.
std::string text_cells(std::string_view text) {
  std::string cells(text);
  // The blanks matter: check_marks_and_blanks skips these cells, so remains of a longer text would
  // otherwise go unnoticed.
  cells.resize(44, ' ');
  return cells;
}

std::string where(int x, int y, int colour) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " +
         std::to_string(colour);
}

testing::AssertionResult check_marks_and_blanks(const ModePicture& picture) {
  for (int y = 0; y < picture.geometry.height; ++y) {
    for (int x = 0; x < picture.geometry.width; ++x) {
      if (on_trace_column(x, y) || in_text_cells(x, y)) continue;
      const int expected = on_mark(x, y) ? bright_white : 0;
      if (picture.at(x, y) != expected) {
        return testing::AssertionFailure()
               << where(x, y, picture.at(x, y)) << ", expected " << expected;
      }
    }
  }
  return testing::AssertionSuccess();
}

// The painted run of column 470: one unbroken run through row 240, in the two
// trace colours only.
testing::AssertionResult find_trace(const ModePicture& picture, Trace& trace) {
  // An inverted range, 441 and 39, lets the first painted row set both ends. With nothing painted,
  // top stays 441 and the row 240 test fails.
  trace = Trace{bottom_end + 1, top_end - 1};
  for (int y = top_end; y <= bottom_end; ++y) {
    const int colour = picture.at(trace_x, y);
    if (colour != 0 && colour != light_green && colour != light_cyan) {
      return testing::AssertionFailure() << "trace " << where(trace_x, y, colour);
    }
    if (colour != 0) {
      trace.top = std::min(trace.top, y);
      trace.bottom = std::max(trace.bottom, y);
    }
  }
  if (trace.top > 240 || trace.bottom < 240) {
    return testing::AssertionFailure() << "the trace does not pass through row 240";
  }
  // The smallest and largest rows do not reveal gaps: rows 100 to 150 and 200 to 300 give 100 to
  // 300, and this pass stops at 151.
  for (int y = trace.top; y <= trace.bottom; ++y) {
    if (picture.at(trace_x, y) == 0) {
      return testing::AssertionFailure() << "the trace is broken at row " << y;
    }
  }
  // Equal answers mean neither end or both were reached. A run from 40 to 300 passes; 100 to 300
  // and 40 to 440 fail.
  if ((trace.top == top_end) == (trace.bottom == bottom_end)) {
    return testing::AssertionFailure() << "the trace runs from row " << trace.top << " to row "
                                       << trace.bottom << ": it must end at exactly one mark";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult check_texts(const ModePicture& picture, Direction ended,
                                     Direction chosen) {
  const std::string status =
      std::string("Currently more: ") + (ended == Direction::up ? "UP  " : "DOWN");
  const std::string_view verdict = ended == chosen ? "You Win!" : "You Lose!";
  const bool texts = shows_text(picture, 12, 1, text_cells("Mind-Nudge Stats:"), bright_white) &&
                     shows_text(picture, 13, 1, text_cells(status), bright_white) &&
                     shows_text(picture, 14, 1, text_cells(verdict), bright_white) &&
                     shows_replay_question(picture);
  if (texts) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rows 12 to 15 should read \"Mind-Nudge Stats:\", \""
                                     << status << "\", \"" << verdict << "\" and the question";
}

}  // namespace

testing::AssertionResult shows_finished_field(const ModePicture& picture, Direction chosen) {
  Trace trace;
  testing::AssertionResult result = find_trace(picture, trace);
  if (!result) return result;
  // find_trace has made sure of exactly one end, so a trace that misses the top has reached the
  // bottom.
  const bool ended_up = trace.top == top_end;
  const int pen_y = ended_up ? top_end : bottom_end;
  const int pen_colour = ended_up ? light_green : light_cyan;
  // find_trace takes either trace colour on any row; here the colour must fit the side.
  if (picture.at(trace_x, pen_y) != pen_colour) {
    return testing::AssertionFailure()
           << "under the pen " << where(trace_x, pen_y, picture.at(trace_x, pen_y)) << ", expected "
           << pen_colour;
  }
  result = check_marks_and_blanks(picture);
  if (!result) return result;
  return check_texts(picture, ended_up ? Direction::up : Direction::down, chosen);
}

}  // namespace window_test
