/*
 * Checks what switching the mode, clearing the screen and setting the colour or the cursor do to
 * the shared screen state and to the framebuffer, in modes 7 and 12. Each test starts from a fresh
 * run, acts through the screen functions and reads the outcome back from screen::state() and
 * platform::framebuffer(). Calls that must be refused go through expect_refused, which runs them
 * to their exit and hands back the state as it was at the key wait, so a test can tell that the
 * refused call changed nothing.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "services/screen/default_palette.h"
#include "tests/screen/screen_test_helpers.h"

namespace {

using screen_test::cursor_of;
using screen_test::expect_refused;

// backend_ is a reference that fresh_run() fills while the fixture is constructed. googletest
// builds one fixture per test, so the run is renewed before SetUp touches the console.
class ScreenModes : public ::testing::Test {
 protected:
  // Reports go to a file so that they do not land on the screen under test.
  void SetUp() override { backend().set_console(true, false); }
  platform::headless::HeadlessBackend& backend() { return backend_; }
  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
};

TEST_F(ScreenModes, ModeSwitchResetsColoursCursorPenAndPicture) {
  // Leaves mode 7 with a colour and a cursor that differ from the values expected after the
  // switch, so anything carried over shows.
  screen::set_screen_mode(7);
  screen::set_foreground_colour(5);
  screen::locate_cursor(10, 4);
  screen::print_text("abc");
  screen::set_screen_mode(12);

  const screen::ScreenState& s = screen::state();
  EXPECT_EQ(s.mode, 12);
  EXPECT_EQ(s.foreground, 15);
  EXPECT_EQ(s.drawing_colour, 15);
  EXPECT_EQ(cursor_of(), "1,1");
  // The pen goes to the centre of the new picture: 640 / 2 = 320 and 480 / 2 = 240.
  EXPECT_EQ(s.pen_x, 320);
  EXPECT_EQ(s.pen_y, 240);
  EXPECT_EQ(s.pen_x_fraction, 128);
  // The window ends one row above the last row, 30.
  EXPECT_EQ(s.window_bottom, 29);
  EXPECT_EQ(s.clip_right, 639);
  EXPECT_EQ(s.clip_bottom, 479);
  EXPECT_EQ(platform::framebuffer().width(), 640);
  EXPECT_EQ(platform::framebuffer().palette(), screen::default_palette);
  // ASSERT stops at the first wrong pixel; EXPECT could report up to 307,200 failures.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(platform::framebuffer().get(x, y), 0);
}

TEST_F(ScreenModes, Mode7GeometryAndPen) {
  screen::set_screen_mode(7);
  const screen::ScreenState& s = screen::state();
  EXPECT_EQ(platform::framebuffer().width(), 320);
  EXPECT_EQ(platform::framebuffer().height(), 200);
  EXPECT_EQ(s.columns, 40);
  EXPECT_EQ(s.rows, 25);
  EXPECT_EQ(s.cell_height, 8);
  EXPECT_EQ(s.aspect, 213);
  EXPECT_EQ(s.pen_x, 160);
  EXPECT_EQ(s.pen_y, 100);
  EXPECT_TRUE(s.screen_used);
}

TEST_F(ScreenModes, SwitchToTheCurrentModeChangesNothing) {
  screen::set_screen_mode(12);
  screen::set_foreground_colour(4);
  screen::locate_cursor(5, 7);
  screen::print_text("xy");
  screen::state().pen_x = 17;
  // With cells 16 pixels high, row 5 covers y 64 to 79, so this pixel is independent of the text
  // compared below.
  platform::framebuffer().set(600, 400, 9);
  const std::string row = test_support::row_text(5);

  screen::set_screen_mode(12);
  EXPECT_EQ(screen::state().foreground, 4);
  EXPECT_EQ(cursor_of(), "5,9");
  EXPECT_EQ(screen::state().pen_x, 17);
  EXPECT_EQ(platform::framebuffer().get(600, 400), 9);
  EXPECT_EQ(test_support::row_text(5), row);
}

TEST_F(ScreenModes, ClearScreenHomesAndResetsPenButKeepsForeground) {
  screen::set_screen_mode(7);
  screen::set_foreground_colour(5);
  screen::print_text("hello");
  screen::state().pen_x = 3;
  screen::state().pen_x_fraction = 7;
  screen::clear_screen();

  const screen::ScreenState& s = screen::state();
  EXPECT_EQ(cursor_of(), "1,1");
  EXPECT_EQ(s.pen_x, 160);
  EXPECT_EQ(s.pen_y, 100);
  EXPECT_EQ(s.pen_x_fraction, 128);
  // Clearing keeps the chosen colour for drawing too, whereas a mode switch sets both colours to
  // 15.
  EXPECT_EQ(s.drawing_colour, 5);
  EXPECT_EQ(s.foreground, 5);
  EXPECT_EQ(s.mode, 7);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(platform::framebuffer().get(x, y), 0);
}

TEST_F(ScreenModes, ForegroundColourRange) {
  screen::set_screen_mode(12);
  screen::set_foreground_colour(15);
  EXPECT_EQ(screen::state().foreground, 15);
  const screen::ScreenState seen =
      expect_refused(backend(), [] { screen::set_foreground_colour(16); });
  EXPECT_EQ(seen.foreground, 15);
}

struct LocateCase {
  int mode;
  int row;
  int column;
  bool accepted;
  friend std::ostream& operator<<(std::ostream& out, const LocateCase& c) {
    return out << "mode " << c.mode << " (" << c.row << ", " << c.column << ")";
  }
};

class LocateCursor : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateCursor, AcceptsTheWindowAndTheLastRowOnly) {
  auto& backend = test_support::fresh_run();
  const LocateCase c = GetParam();
  screen::set_screen_mode(c.mode);
  // A known start on row 2 fixes where the report of a refused call lands: its line end moves to
  // row 3.
  screen::locate_cursor(2, 3);
  if (c.accepted) {
    screen::locate_cursor(c.row, c.column);
    EXPECT_EQ(cursor_of(), std::to_string(c.row) + "," + std::to_string(c.column));
  } else {
    // The report starts with a line end from the unchanged cursor on row 2.
    std::string row_3;
    expect_refused(
        backend, [&] { screen::locate_cursor(c.row, c.column); },
        [&] { row_3 = screen_test::trimmed_row(3); });
    // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
    // rest of the row free.
    EXPECT_EQ(row_3.rfind("Illegal function call", 0), 0u) << row_3;
  }
}

// Pairs each limit with the value just past it: mode 7 takes column 40 but not 41. Row 30 is
// accepted in mode 12 although it lies below the window.
INSTANTIATE_TEST_SUITE_P(Cases, LocateCursor,
                         ::testing::Values(LocateCase{7, 25, 40, true}, LocateCase{7, 26, 1, false},
                                           LocateCase{7, 1, 41, false}, LocateCase{7, 1, 1, true},
                                           LocateCase{12, 30, 80, true},
                                           LocateCase{12, 31, 1, false},
                                           LocateCase{12, 0, 1, false}, LocateCase{12, 1, 0, false},
                                           LocateCase{12, 1, 81, false},
                                           LocateCase{12, -1, 1, false},
                                           LocateCase{12, 256, 1, false}));

TEST(ScreenModeRefusal, RefusedModesLeaveTheStateUnchanged) {
  for (int mode : {0, 1, 13, -1, 256}) {
    SCOPED_TRACE(mode);
    // A refused call ends the run, so each mode needs its own.
    auto& backend = test_support::fresh_run();
    screen::set_screen_mode(12);
    platform::framebuffer().set(630, 470, 3);
    uint8_t pixel = 0;
    const screen::ScreenState seen = expect_refused(
        backend, [&] { screen::set_screen_mode(mode); },
        [&] { pixel = platform::framebuffer().get(630, 470); });
    EXPECT_EQ(seen.mode, 12);
    EXPECT_EQ(pixel, 3);
  }
}

TEST_F(ScreenModes, AModeTheDisplayCannotShowIsRefused) {
  // Mode 12 is 640 wide and still works; only the 320 wide mode 7 meets the refusal.
  backend().refuse_width(320);
  screen::set_screen_mode(12);
  EXPECT_EQ(expect_refused(backend(), [] { screen::set_screen_mode(7); }).mode, 12);
}

}  // namespace
