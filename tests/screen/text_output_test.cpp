/*
 * Checks how text reaches the screen in mode 12, with its 80 columns and 30 rows: wrapping,
 * scrolling, control codes and the pixels painted. The tests place the cursor, write through
 * print_text, print_line, write_char or new_line, then compare the row text, the cursor and
 * sometimes single pixels. They share the rule that a filled row leaves the cursor at column 81,
 * and that the move to the next row waits for whatever is written next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/screen/screen_test_helpers.h"

namespace {

using screen_test::cursor_of;
using screen_test::trimmed_row;

// Repeats 0 to 9, so 12 gives "012345678901". Neighbouring characters differ, which makes a lost
// or shifted one visible in a row.
std::string digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + i % 10));
  return text;
}

class TextOutput : public ::testing::Test {
 protected:
  // backend_ has already begun the fresh run when this is called, so the mode is set on a new
  // screen.
  void SetUp() override { screen::set_screen_mode(12); }
  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
};

// 155 characters are more than one row holds: 80 fill row 1, the other 75 go to row 2, and the
// line end leads to row 3.
TEST_F(TextOutput, InstructionsFillTwoRowsByCharacterCount) {
  const std::string text = digits(155);
  screen::print_line(text);
  EXPECT_EQ(test_support::row_text(1), text.substr(0, 80));
  EXPECT_EQ(trimmed_row(2), text.substr(80));
  EXPECT_EQ(cursor_of(), "3,1");
}

TEST_F(TextOutput, StatusLineStaysOnItsRow) {
  screen::locate_cursor(13, 1);
  screen::print_text("Currently more: ");
  EXPECT_EQ(cursor_of(), "13,17");
  screen::print_line("DOWN");
  EXPECT_EQ(trimmed_row(13), "Currently more: DOWN");
  EXPECT_EQ(cursor_of(), "14,1");
}

// Two cells are left from column 79 and three characters need room, so the whole text moves down
// and row 5 stays blank. write_char has no such look ahead.
TEST_F(TextOutput, ATextThatDoesNotFitTheRowStartsOnTheNext) {
  screen::locate_cursor(5, 79);
  screen::print_text("abc");
  EXPECT_EQ(trimmed_row(5), "");
  EXPECT_EQ(trimmed_row(6), "abc");
  EXPECT_EQ(cursor_of(), "6,4");
}

TEST_F(TextOutput, AFullRowThenAnEmptyLineAdvancesOneRow) {
  screen::print_text(digits(80));
  EXPECT_EQ(cursor_of(), "1,81");
  // The line end uses up the pending wrap; taking both would land on row 3.
  screen::print_line("");
  EXPECT_EQ(cursor_of(), "2,1");
}

TEST_F(TextOutput, EmptyTexts) {
  screen::locate_cursor(4, 10);
  screen::print_text("");
  EXPECT_EQ(cursor_of(), "4,10");
  screen::print_line("");
  EXPECT_EQ(cursor_of(), "5,1");
}

TEST_F(TextOutput, WrapIsPendingUntilTheNextCharacter) {
  screen::locate_cursor(3, 80);
  screen::write_char('a');
  EXPECT_EQ(cursor_of(), "3,81");
  // This character completes the wrap: it goes to column 1 of row 4 and leaves the cursor at
  // column 2.
  screen::write_char('b');
  EXPECT_EQ(cursor_of(), "4,2");
  EXPECT_EQ(test_support::row_text(3)[79], 'a');
  EXPECT_EQ(test_support::row_text(4)[0], 'b');
}

// A line end on the window's bottom row, or on the last row, scrolls rows
// 2..29 up one row and blanks row 29; row 30 never moves.
TEST_F(TextOutput, LineEndAtTheBottomScrollsTheWindowOnly) {
  for (int start_row : {29, 30}) {
    SCOPED_TRACE(start_row);
    test_support::fresh_run();
    screen::set_screen_mode(12);
    for (int row = 1; row <= 30; ++row) {
      screen::locate_cursor(row, 1);
      // Labels each row with its number, so its text later tells where it came from. print_text
      // adds no line end, which would already scroll at the bottom.
      screen::print_text("row" + std::to_string(row));
    }
    platform::framebuffer().set(639, 300, 6);  // a drawing scrolls too
    screen::locate_cursor(start_row, 10);
    screen::new_line();
    EXPECT_EQ(cursor_of(), "29,1");
    EXPECT_EQ(trimmed_row(1), "row2");
    EXPECT_EQ(trimmed_row(28), "row29");
    EXPECT_EQ(trimmed_row(29), "");
    EXPECT_EQ(trimmed_row(30), "row30");
    // One text row is 480 / 30 = 16 pixels high, so the pixel moves from y 300 to 284.
    EXPECT_EQ(platform::framebuffer().get(639, 284), 6);
  }
}

TEST_F(TextOutput, GlyphCellsEraseADrawingUnderThem) {
  platform::framebuffer().fill_span(0, 639, 7, 12);  // a line through row 1's cells
  screen::print_text("-");
  // The hyphen's cell is redrawn: only glyph pixels keep a colour.
  for (int x = 0; x < 8; ++x) {
    const uint8_t pixel = platform::framebuffer().get(x, 7);
    EXPECT_TRUE(pixel == 0 || pixel == 15);
  }
  // The next cell starts at x 8 and was not printed, so the line survives there.
  EXPECT_EQ(platform::framebuffer().get(8, 7), 12);
}

// The one-pass path for a text that fits its row paints exactly what writing
// the text character by character paints.
TEST(TextOutputOnePass, EqualsCharacterByCharacter) {
  // Each case is a start column and a text that fits from there. "DOWN" from column 77 ends
  // exactly at column 80, and the 80 digits fill the row.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Currently more: "}, {60, "UP  "}, {77, "DOWN"}, {1, digits(80)}, {41, "\xDB\xDC\xB0"}};
  for (const auto& [column, text] : cases) {
    SCOPED_TRACE(text);
    test_support::fresh_run();
    screen::set_screen_mode(12);
    screen::set_foreground_colour(13);
    screen::locate_cursor(13, column);
    screen::print_text(text);
    platform::Picture one_pass;
    platform::framebuffer().copy_to(one_pass);
    // Kept as a string because the second fresh run resets the state it is read from.
    const std::string cursor = cursor_of();

    test_support::fresh_run();
    screen::set_screen_mode(12);
    screen::set_foreground_colour(13);
    screen::locate_cursor(13, column);
    // The cast keeps codes above 127, such as 0xDB, from turning negative where char is signed.
    for (char c : text) screen::write_char(static_cast<uint8_t>(c));
    platform::Picture by_character;
    platform::framebuffer().copy_to(by_character);
    EXPECT_EQ(one_pass.pixels, by_character.pixels);
    EXPECT_EQ(cursor_of(), cursor);
  }
}

// name also becomes part of the test's name, so it may hold only letters, digits and underscores.
// cursor_after has the "row,column" form of cursor_of.
struct ActionCase {
  const char* name;
  int row, column;
  uint8_t code;
  const char* cursor_after;
  friend std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.name; }
};

class ActionCodes : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionCodes, MoveTheCursor) {
  test_support::fresh_run();
  screen::set_screen_mode(12);
  const ActionCase c = GetParam();
  screen::locate_cursor(c.row, c.column);
  screen::write_char(c.code);
  EXPECT_EQ(cursor_of(), c.cursor_after);
}

// Tab stops lie at columns 1, 9, 17 and so on, so 1 and 8 both lead to 9, while 80 leads to the
// pending wrap at 81. The arrow codes stop at an edge instead of wrapping, and down stops at row
// 29, the window's bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionCodes,
    ::testing::Values(
        ActionCase{"tab_from_1", 5, 1, 9, "5,9"}, ActionCase{"tab_from_8", 5, 8, 9, "5,9"},
        ActionCase{"tab_from_9", 5, 9, 9, "5,17"}, ActionCase{"tab_from_80", 5, 80, 9, "5,81"},
        ActionCase{"line_feed", 5, 9, 10, "6,1"}, ActionCase{"carriage_return", 5, 9, 13, "6,1"},
        ActionCase{"home", 5, 9, 11, "1,1"}, ActionCase{"right", 5, 9, 28, "5,10"},
        ActionCase{"right_at_edge", 5, 80, 28, "5,80"}, ActionCase{"left", 5, 9, 29, "5,8"},
        ActionCase{"left_at_edge", 5, 1, 29, "5,1"}, ActionCase{"up", 5, 9, 30, "4,9"},
        ActionCase{"up_at_top", 1, 9, 30, "1,9"}, ActionCase{"down", 5, 9, 31, "6,9"},
        ActionCase{"down_at_window_bottom", 29, 9, 31, "29,9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextOutput, TabWritesBlanksOverText) {
  screen::print_text("abcdefghij");
  screen::locate_cursor(1, 3);
  // Goes from column 3 to 9 and blanks the six cells between, "cdefgh".
  screen::write_char(9);
  EXPECT_EQ(trimmed_row(1), "ab      ij");
}

// Row 30 is left alone by scrolling, but a form feed has to blank it as well.
TEST_F(TextOutput, FormFeedBlanksWindowAndLastRow) {
  screen::locate_cursor(30, 1);
  screen::print_text("last");
  screen::locate_cursor(10, 1);
  screen::print_text("middle");
  screen::write_char(12);
  EXPECT_EQ(trimmed_row(10), "");
  EXPECT_EQ(trimmed_row(30), "");
  EXPECT_EQ(cursor_of(), "1,1");
}

TEST_F(TextOutput, BellSoundsAndDrawsNothing) {
  screen::write_char(7);
  EXPECT_EQ(backend_.bells(), 1);
  EXPECT_EQ(cursor_of(), "1,1");
}

TEST_F(TextOutput, ControlCodesOtherThanActionsAreGlyphs) {
  screen::print_text("\x01\x1B");
  EXPECT_EQ(cursor_of(), "1,3");
  EXPECT_EQ(test_support::row_text(1).substr(0, 2), "\x01\x1B");
}

}  // namespace
