// The text a screen reader is given, read back from the picture: what the
// game prints, under the line editor's cursor marks too, and blanks where
// the field's drawing or anything but text is.
#include "platform/web/page_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace platform::web {
namespace {

// Row `row` (1-based) of the screen's text.
std::string row_of(int row) {
  const std::string text = screen_text(framebuffer());
  size_t start = 0;
  for (int i = 1; i < row; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

class PageText : public testing::Test {
 protected:
  headless::HeadlessBackend& backend_ = test_support::fresh_run();
};

TEST_F(PageText, ReadsEveryRowOfEitherModeAndNothingOnTheStartUpScreen) {
  EXPECT_EQ(screen_text(framebuffer()), "");
  screen::set_screen_mode(7);
  screen::locate_cursor(10, 4);
  screen::print_line("Mind-Nudge: The game that tests");
  const std::string title = screen_text(framebuffer());
  EXPECT_EQ(title,
            std::string(9, '\n') + "   Mind-Nudge: The game that tests\n" + std::string(15, '\n'));
  screen::set_screen_mode(12);
  screen::locate_cursor(30, 1);
  screen::print_text("last row, last column: x");
  screen::locate_cursor(30, 80);
  screen::print_text("y");
  EXPECT_EQ(row_of(30), "last row, last column: x" + std::string(55, ' ') + "y");
  EXPECT_EQ(screen_text(framebuffer()).size(), 29 + row_of(30).size() + 1);
}

TEST_F(PageText, ACharacterUnderTheCursorMarkOfEitherModeReadsAsItself) {
  screen::set_screen_mode(12);
  screen::locate_cursor(3, 1);
  screen::print_text(">helo");
  screen::xor_glyph(219, 3, 5, 15);  // overwrite mode's mark over the "l"
  screen::xor_glyph(219, 3, 7, 15);  // and over a blank
  EXPECT_EQ(row_of(3), ">helo");
  screen::xor_glyph(219, 3, 5, 15);
  screen::xor_glyph(220, 3, 6, 15);  // insert mode's mark over the "o"
  EXPECT_EQ(row_of(3), ">helo");
}

TEST_F(PageText, TheFieldsDrawingAndGlyphsThatAreNotTextReadAsBlanks) {
  screen::set_screen_mode(12);
  screen::locate_cursor(3, 1);
  screen::print_text(">u");
  // The field's marks and a trace through the text rows.
  draw::run_draw_commands("BM320,240 BR150 BU201 L10 R20 L10 BD402 L10 R20 L10 BU201 U230");
  screen::locate_cursor(13, 1);
  // Box drawing and a control glyph among text of code page 437 beyond ASCII.
  screen::print_text("\xC4\xC4 Caf\x82 \x01 \xE1");
  EXPECT_EQ(row_of(3), ">u");
  EXPECT_EQ(row_of(13), "   Caf\u00e9   \u00df");
  for (int row : {1, 2, 26, 28, 29}) EXPECT_EQ(row_of(row), "") << row;
}

}  // namespace
}  // namespace platform::web
