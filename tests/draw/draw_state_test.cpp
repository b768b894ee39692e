// What lasts from one command string to the next, rotation with its pixel
// fractions, and the refusal on the text screen.

#include <gtest/gtest.h>

#include "services/draw/draw.h"
#include "tests/draw/draw_test_support.h"
#include "tests/support/fresh_run.h"

namespace {

using draw_test::Area;
using draw_test::painted_pixels;
using draw_test::pixels_of;

TEST(DrawOnTheTextScreen, EveryStringFailsEvenAnEmptyOne) {
  for (const char* commands : {"", "U1", "BM10,10"}) {
    SCOPED_TRACE(commands);
    platform::headless::HeadlessBackend& backend = test_support::fresh_run();
    backend.set_console(true, false);
    const draw_test::Run run = draw_test::run_commands(backend, commands);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.report.find("Illegal function call"), std::string::npos) << run.report;
    EXPECT_TRUE(screen::state().screen_used);
  }
}

class DrawState : public draw_test::Mode12Drawing {};

TEST_F(DrawState, PrefixesDoNotOutlastTheirString) {
  run("B");
  run("U1");
  run("N");
  run("R2");
  EXPECT_EQ(painted_pixels(), pixels_of({{320, 239, 320, 240, 15}, {320, 239, 322, 239, 15}}));
  EXPECT_EQ(screen::state().pen_x, 322);
}

// A string read once is carried out against the state of each run, as its
// text would be: the colour, scale and rotation that other strings set in
// between count.
TEST_F(DrawState, AStringReadOnceRunsAsItsTextWouldEachTime) {
  const draw::DrawProgram program = draw::read_draw_commands("R1");
  draw::run_draw_program(program);
  run("C3 S8 TA90");
  draw::run_draw_program(program);  // scaled to 2, turned to point up
  EXPECT_EQ(painted_pixels(), pixels_of({{320, 240, 321, 240, 15}, {321, 238, 321, 240, 3}}));
  EXPECT_EQ(screen::state().pen_x, 321);
  EXPECT_EQ(screen::state().pen_y, 238);
}

TEST_F(DrawState, ColourScaleAndRotationLastUntilTheScreenIsCleared) {
  run("C3 S8 TA90");
  run("R1");  // scaled to 2, turned to point up
  EXPECT_EQ(painted_pixels(), pixels_of({{320, 238, 320, 240, 3}}));
  EXPECT_EQ(screen::state().drawing_colour, 3);

  screen::clear_screen();
  const draw::DrawSettings& settings = draw::settings();
  EXPECT_EQ(settings.scale, 0);
  EXPECT_FALSE(settings.rotated);
  EXPECT_EQ(settings.rot_cos, 0.0f);
  EXPECT_EQ(settings.rot_x_from_y, 0.0f);
  EXPECT_EQ(settings.rot_y_from_x, 0.0f);
  run("R1");
  EXPECT_EQ(painted_pixels(), pixels_of({{320, 240, 321, 240, 15}}));
}

TEST_F(DrawState, RotatedMovesCarryThePensFractions) {
  // 45 degrees: each component of R1 is 0.7071 pixel, 181/256. From the
  // centre of a pixel (128/256) x carries into the next pixel and y does not.
  run("BTA45 R1");
  const screen::ScreenState& s = screen::state();
  EXPECT_EQ(s.pen_x, 321);
  EXPECT_EQ(s.pen_y, 239);
  EXPECT_EQ(s.pen_x_fraction, 53);
  EXPECT_EQ(s.pen_y_fraction, 203);
  // The fractions add up over moves: x 53 + 181 and y 203 - 181 both stay
  // inside the pixel, so the second move leaves the pen on the same pixel.
  run("BR1");
  EXPECT_EQ(s.pen_x, 321);
  EXPECT_EQ(s.pen_y, 239);
  EXPECT_EQ(s.pen_x_fraction, 234);
  EXPECT_EQ(s.pen_y_fraction, 22);
}

TEST_F(DrawState, MovesWithoutRotationOrWithoutPenMoveKeepTheFractions) {
  screen::ScreenState& s = screen::state();
  s.pen_x_fraction = 7;
  s.pen_y_fraction = 9;
  run("R5 NTA45R1");
  EXPECT_EQ(s.pen_x, 325);
  EXPECT_EQ(s.pen_x_fraction, 7);
  EXPECT_EQ(s.pen_y_fraction, 9);
  run("BM10,10");
  EXPECT_EQ(s.pen_x_fraction, 128);
  EXPECT_EQ(s.pen_y_fraction, 128);
}

TEST(DrawRotationInMode7, AllowsForThePixelShape) {
  platform::headless::HeadlessBackend& backend = draw_test::start_in_mode(7);
  const screen::ScreenState& s = screen::state();
  // A pixel of mode 7 is 1.2 times as high as wide: turned to vertical, 10
  // pixels across become 8.3 pixels up; turned to horizontal, 10 pixels up
  // become 12 pixels across.
  ASSERT_EQ(draw_test::run_commands(backend, "BTA90 R10").exit_code, -1);
  EXPECT_EQ(s.pen_x, 160);
  EXPECT_EQ(s.pen_y, 92);
  EXPECT_EQ(s.pen_y_fraction, 46);
  ASSERT_EQ(draw_test::run_commands(backend, "BU10").exit_code, -1);
  EXPECT_EQ(s.pen_x, 148);
  EXPECT_EQ(s.pen_y, 92);
}

}  // namespace
