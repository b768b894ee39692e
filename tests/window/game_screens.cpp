/*
 * Compares text screens with a picture cell by cell and leads a session from one screen to the
 * next. shows_screen compares dots and ignores colour, so shows_title and shows_choice_prompt join
 * it with shows_text for the lines whose colour counts. The two functions that take a session use
 * fatal assertions, which leave only that function, so a caller has to check for a fatal failure
 * before going on.
 */
#include "tests/window/game_screens.h"

#include <map>

namespace window_test {
namespace {

// The cell shows the glyph of `code`, with the mark's block over it if given.
bool cell_shows(const ModePicture& picture, int row, int column, uint8_t code,
                std::optional<MarkShape> mark) {
  std::vector<uint8_t> expected = glyph_bits(picture.geometry, code);
  if (mark) {
    const std::vector<uint8_t> block = glyph_bits(picture.geometry, static_cast<uint8_t>(*mark));
    // A lit dot under the block goes out and an unlit one lights up: 0x18 under a full line of
    // 0xFF becomes 0xE7.
    for (size_t line = 0; line < expected.size(); ++line) expected[line] ^= block[line];
  }
  return cell_bits(picture, row, column) == expected;
}

// The row's text padded with blanks to the full width of the mode.
std::string padded_row(const ModeGeometry& geometry, std::string_view text) {
  std::string row(text);
  // This also cuts a longer text, so shows_screen can index any column of the row.
  row.resize(static_cast<size_t>(geometry.columns), ' ');
  return row;
}

}  // namespace

bool shows_screen(const ModePicture& picture, ScreenRows rows, std::optional<CursorMark> mark) {
  // A row not named here must be blank; a row number outside the screen is never looked up.
  const std::map<int, std::string> expected(rows.begin(), rows.end());
  for (int row = 1; row <= picture.geometry.rows; ++row) {
    const auto found = expected.find(row);
    const std::string text =
        padded_row(picture.geometry, found == expected.end() ? std::string() : found->second);
    for (int column = 1; column <= picture.geometry.columns; ++column) {
      const bool marked = mark && mark->row == row && mark->column == column;
      const auto code = static_cast<uint8_t>(text[static_cast<size_t>(column - 1)]);
      if (!cell_shows(picture, row, column, code,
                      marked ? std::optional(mark->shape) : std::nullopt)) {
        return false;
      }
    }
  }
  return true;
}

bool shows_title(const ModePicture& picture) {
  // The first two calls settle the colour, the third that nothing else is lit. Columns 4 and 12
  // become 3 and 11 leading blanks.
  return shows_text(picture, 10, 4, "Mind-Nudge: The game that tests", magenta) &&
         shows_text(picture, 11, 12, "your psi ability", magenta) &&
         shows_screen(picture, {{10, "   Mind-Nudge: The game that tests"},
                                {11, "           your psi ability"}});
}

bool shows_choice_prompt(const ModePicture& picture, std::string_view typed) {
  const std::string prompt_row = ">" + std::string(typed);
  // One past the last character: column 2 with nothing typed, column 4 after "ab".
  const int mark_column = static_cast<int>(prompt_row.size()) + 1;
  // The instructions break at 80 characters, so row 2 opens with the last of the three blanks
  // before "top".
  return shows_text(picture, 1, 1, instructions.substr(0, 80), bright_white) &&
         shows_screen(picture,
                      {{1, std::string(instructions.substr(0, 80))},
                       {2, std::string(instructions.substr(80))},
                       {3, prompt_row}},
                      CursorMark{3, mark_column});
}

// A default argument is lost when a function is passed by name, so the waits need this form with
// one parameter.
bool shows_empty_choice_prompt(const ModePicture& picture) {
  return shows_choice_prompt(picture);
}

void reach_choice_prompt(WindowSession& session) {
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  session.press(XK_Shift_L);
  ASSERT_TRUE(session.wait_for_picture(mode_12, 5000ms, shows_empty_choice_prompt))
      << session.screen_text(mode_12);
}

void wait_for_replay_question(WindowSession& session, std::optional<ModePicture>& field) {
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, shows_replay_question))
      << session.screen_text(mode_12);
  field = session.picture(mode_12);
  // Callers dereference `field` after this, so an empty picture must fail here.
  ASSERT_TRUE(field);
}

bool shows_break_then_key_wait(const ModePicture& picture) {
  // Stops one row short of the last, as the body reads the row below.
  for (int row = 1; row < picture.geometry.rows; ++row) {
    std::string text = row_text(picture, row);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.ends_with("*Break*") &&
        row_text(picture, row + 1) == padded_row(picture.geometry, hit_any_key)) {
      return true;
    }
  }
  return false;
}

bool shows_replay_question(const ModePicture& picture) {
  const std::vector<uint8_t> block =
      glyph_bits(picture.geometry, static_cast<uint8_t>(MarkShape::overwrite));
  // The question is 43 characters long, which puts the mark in column 44. Over a blank, the
  // exclusive or leaves the plain block.
  return shows_text(picture, 15, 1, replay_prompt, bright_white) &&
         cell_bits(picture, 15, 44) == block;
}

}  // namespace window_test
