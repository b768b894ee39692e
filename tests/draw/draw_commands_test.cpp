// Command strings run in mode 12: the pixels they paint, where they leave the
// pen and the drawing colour, and how they fail.

#include <gtest/gtest.h>

#include "services/draw/draw.h"
#include "tests/draw/draw_test_support.h"

namespace {

using draw_test::Area;
using draw_test::painted_pixels;
using draw_test::pixels_of;

// How the call must end. The first value means the call returned; the other two mean an error
// ended the program, and they differ only in the message looked for in the report.
enum class Outcome { completes, illegal_function_call, overflow };

// One row of the table: a starting pen, a command string, and the picture and state it must leave.
// The end state is checked for failing rows too, so such a row lists whatever was done before the
// failure. "U5 Z" paints its five-pixel move and leaves the pen at y 235 although the string then
// fails.
struct DrawCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Number parsing depends on what follows the digits: "U12345" runs when only blanks come after
  // it, but "U12345 D1" fails without moving.
  std::string commands;
  // The starting pen is written straight into the screen state, so it may lie outside the picture,
  // but it must fit 16 signed bits.
  int pen_x;
  int pen_y;
  // The complete picture expected, not just a part of it; an empty list demands that nothing was
  // painted. Sloping lines follow floor(i * minor / major + 3/4): "M8,1" from (0, 0) steps down at
  // i = 2, where 2/8 + 3/4 reaches 1, so the row splits into x 0 to 1 and x 2 to 8. Where a line
  // leaves the picture halfway between two pixels, the direction matters: x 11.5 becomes 12 going
  // from 13 to 10, and 11 going from 10 to 13.
  std::vector<Area> painted;
  // The pen is not clipped with the line: "R5" from (-10, -10) paints nothing but still ends at x
  // -5. In the overflow rows nothing is painted and the pen stays where it was.
  int pen_x_after;
  // Distances wrap to 16 signed bits. "U99999" is 99999 - 65536 = 34463, which reads as -31073, so
  // the pen goes down from 240 to 31313. Scaling multiplies first and wraps before it divides by
  // 4: "S255U200" gives 51000, read as -14536, then -3634, and the pen ends at 240 + 3634 = 3874.
  int pen_y_after;
  // Only the low 8 bits of a colour number count, and a result above 15 becomes 15. So 259 gives
  // 3, while -1 turns into 255 and then 15.
  int colour_after;
  // Rows that run to their end leave this out; the default must stay the successful outcome for
  // them to mean what they say.
  Outcome outcome = Outcome::completes;
};

// GoogleTest finds this by argument-dependent lookup and shows the command string for a failing
// row; otherwise it would print the struct as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << '"' << c.commands << '"';
}

// The top must not be below the bottom: pixels_of counts upwards, so a swapped pair would expect
// no pixels at all. The end points are included, so a move of 5 covers 6 pixels.
Area column(int x, int top, int bottom, uint8_t colour = 15) {
  return {x, top, x, bottom, colour};
}
// The left end comes first even for a move to the left, for the same reason as in column.
Area row(int left, int right, int y, uint8_t colour = 15) {
  return {left, y, right, y, colour};
}
// Used for a move of length 0, which still paints the pen's pixel, and for the single steps of
// diagonals.
Area dot(int x, int y, uint8_t colour = 15) {
  return {x, y, x, y, colour};
}

// A short name that keeps the many failing rows of the table readable.
constexpr Outcome illegal = Outcome::illegal_function_call;

// Pen (320, 240) and colour 15 are the state right after the mode switch.
const DrawCase cases[] = {
    // The game's own strings.
    {"field",
     "BR150 BU201 L10 R20 L10 BD402 L10 R20 L10 BU201",
     320,
     240,
     {row(460, 480, 39), row(460, 480, 441)},
     470,
     240,
     15},
    {"step_up", "C10 U1", 470, 240, {column(470, 239, 240, 10)}, 470, 239, 10},
    {"step_down", "C11 D1", 470, 240, {column(470, 240, 241, 11)}, 470, 241, 11},
    {"step_up_at_the_top", "C10 U1", 470, 0, {dot(470, 0, 10)}, 470, -1, 10},
    // Reading characters.
    {"empty", "", 320, 240, {}, 320, 240, 15},
    {"lower_case", "u5", 320, 240, {column(320, 235, 240)}, 320, 235, 15},
    {"blanks_inside_number", "U 1 2", 320, 240, {column(320, 228, 240)}, 320, 228, 15},
    {"tabs_are_blanks", "\tU\t3 ", 320, 240, {column(320, 237, 240)}, 320, 237, 15},
    {"no_number_moves_one", "U", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    {"letter_ends_command",
     "UL",
     320,
     240,
     {column(320, 239, 240), row(319, 320, 239)},
     319,
     239,
     15},
    {"high_byte_acts_as_capital",
     "\xD5"
     "5",
     320,
     240,
     {column(320, 235, 240)},
     320,
     235,
     15},
    {"high_lower_case_is_no_command", "\xF5", 320, 240, {}, 320, 240, 15, illegal},
    // Numbers.
    {"semicolon_gives_zero", "U;", 320, 240, {dot(320, 240)}, 320, 240, 15},
    {"semicolon_is_consumed", "U1;U1", 320, 240, {column(320, 238, 240)}, 320, 238, 15},
    {"comma_gives_zero_then_fails", "U,", 320, 240, {dot(320, 240)}, 320, 240, 15, illegal},
    {"comma_after_number_fails", "U1,", 320, 240, {column(320, 239, 240)}, 320, 239, 15, illegal},
    {"zero", "U0", 320, 240, {dot(320, 240)}, 320, 240, 15},
    {"zero_without_drawing", "BU0", 320, 240, {}, 320, 240, 15},
    {"four_digits_then_more", "U1234 D1", 320, 240, {column(320, 0, 240)}, 320, -993, 15},
    {"five_digits_then_more", "U12345 D1", 320, 240, {}, 320, 240, 15, illegal},
    {"five_digits_at_end", "U12345", 320, 240, {column(320, 0, 240)}, 320, -12105, 15},
    {"five_digits_then_blanks", "U12345  ", 320, 240, {column(320, 0, 240)}, 320, -12105, 15},
    {"six_digits", "U123456", 320, 240, {}, 320, 240, 15, illegal},
    {"wraps_at_16_bits", "U99999", 320, 240, {column(320, 240, 479)}, 320, 31313, 15},
    {"most_negative", "D32768", 320, 240, {column(320, 0, 240)}, 320, -32528, 15},
    {"minus", "U-3", 320, 240, {column(320, 240, 243)}, 320, 243, 15},
    {"plus_minus", "U+-3", 320, 240, {column(320, 240, 243)}, 320, 243, 15},
    {"minus_minus", "U--3", 320, 240, {column(320, 237, 240)}, 320, 237, 15},
    {"text_ends_after_sign", "U+", 320, 240, {}, 320, 240, 15, illegal},
    {"text_ends_after_signs", "U-+", 320, 240, {}, 320, 240, 15, illegal},
    {"variable_reference", "U=A;", 320, 240, {}, 320, 240, 15, illegal},
    // Characters that are no commands.
    {"unknown_letter_after_move", "U5 Z", 320, 240, {column(320, 235, 240)}, 320, 235, 15, illegal},
    {"execute_variable", "XA$;", 320, 240, {}, 320, 240, 15, illegal},
    {"digit", "5", 320, 240, {}, 320, 240, 15, illegal},
    {"comma", ",", 320, 240, {}, 320, 240, 15, illegal},
    {"semicolon", ";", 320, 240, {}, 320, 240, 15, illegal},
    {"line_feed", "R1\nR1", 320, 240, {row(320, 321, 240)}, 321, 240, 15, illegal},
    {"control_character", "\x01", 320, 240, {}, 320, 240, 15, illegal},
    // Scale.
    {"scale_quarter", "S1U8", 320, 240, {column(320, 238, 240)}, 320, 238, 15},
    {"scale_to_zero", "S2U1", 320, 240, {dot(320, 240)}, 320, 240, 15},
    {"scale_truncates_toward_zero", "S3U3", 320, 240, {column(320, 238, 240)}, 320, 238, 15},
    {"scale_four_is_unchanged", "S4U5", 320, 240, {column(320, 235, 240)}, 320, 235, 15},
    {"scale_product_in_16_bits", "S255U200", 320, 240, {column(320, 240, 479)}, 320, 3874, 15},
    {"scale_zero", "S0", 320, 240, {}, 320, 240, 15, illegal},
    {"scale_256", "S256", 320, 240, {}, 320, 240, 15, illegal},
    {"scale_negative", "S-1", 320, 240, {}, 320, 240, 15, illegal},
    {"scale_without_number", "SU1", 320, 240, {}, 320, 240, 15, illegal},
    // Colour.
    {"colour", "C3U1", 320, 240, {column(320, 239, 240, 3)}, 320, 239, 3},
    {"colour_above_max", "C3C16", 320, 240, {}, 320, 240, 15},
    {"colour_low_8_bits", "C259U1", 320, 240, {column(320, 239, 240, 3)}, 320, 239, 3},
    {"colour_negative", "C3C-1", 320, 240, {}, 320, 240, 15},
    {"colour_before_letter", "CU1", 320, 240, {}, 320, 240, 15, illegal},
    {"colour_at_end", "C", 320, 240, {}, 320, 240, 15, illegal},
    // Prefixes.
    {"blind_move", "BR5R5", 320, 240, {row(325, 330, 240)}, 330, 240, 15},
    {"prefix_survives_colour", "BC5U10", 320, 240, {}, 320, 230, 5},
    {"keep_pen", "NR5", 320, 240, {row(320, 325, 240)}, 320, 240, 15},
    {"both_prefixes", "NBR5U1", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    // Moves.
    {"right", "R3", 320, 240, {row(320, 323, 240)}, 323, 240, 15},
    {"left", "L3", 320, 240, {row(317, 320, 240)}, 317, 240, 15},
    {"up_right", "E2", 320, 240, {dot(320, 240), dot(321, 239), dot(322, 238)}, 322, 238, 15},
    {"down_right", "F1", 320, 240, {dot(320, 240), dot(321, 241)}, 321, 241, 15},
    {"down_left", "G1", 320, 240, {dot(320, 240), dot(319, 241)}, 319, 241, 15},
    {"up_left", "H1", 320, 240, {dot(320, 240), dot(319, 239)}, 319, 239, 15},
    {"move_to", "BM 100 , 200", 320, 240, {}, 100, 200, 15},
    {"move_to_eight_one", "M8,1", 0, 0, {row(0, 1, 0), row(2, 8, 1)}, 8, 1, 15},
    {"move_back_from_eight_one", "M0,0", 8, 1, {row(0, 1, 0), row(2, 8, 1)}, 0, 0, 15},
    {"move_to_four_one", "M4,1", 0, 0, {dot(0, 0), row(1, 4, 1)}, 4, 1, 15},
    {"move_by_plus",
     "M+3,-2",
     320,
     240,
     {dot(320, 240), dot(321, 239), row(322, 323, 238)},
     323,
     238,
     15},
    {"move_by_minus",
     "M-3,2",
     320,
     240,
     {row(319, 320, 240), dot(318, 241), dot(317, 242)},
     317,
     242,
     15},
    {"move_without_x", "M", 320, 240, {}, 320, 240, 15, illegal},
    {"move_without_comma", "M10 20", 320, 240, {}, 320, 240, 15, illegal},
    {"move_without_y", "M10,", 320, 240, {}, 320, 240, 15, illegal},
    {"move_with_x_only", "M10", 320, 240, {}, 320, 240, 15, illegal},
    // Clipping.
    {"clipped_at_top", "U10", 470, 5, {column(470, 0, 5)}, 470, -5, 15},
    {"clipped_there_and_back", "U10D10", 470, 5, {column(470, 0, 5)}, 470, 5, 15},
    {"wholly_outside", "R5", -10, -10, {}, -5, -10, 15},
    {"past_the_corner", "M2,-5", -5, 2, {}, 2, -5, 15},
    {"crossing_rounds_half_up", "M10,-1", 13, 1, {dot(12, 0), dot(13, 1)}, 10, -1, 15},
    {"crossing_rounds_half_down", "M13,-1", 10, 1, {dot(10, 1), dot(11, 0)}, 13, -1, 15},
    {"new_point_clipped_before_pen",
     "M20,-3",
     -15,
     5,
     {dot(0, 2), row(1, 4, 1), row(5, 7, 0)},
     20,
     -3,
     15},
    {"across_the_whole_range", "M320,-32768", 320, 32767, {column(320, 0, 479)}, 320, -32768, 15},
    {"quotient_just_fits", "M600,-1", -32000, 0, {}, 600, -1, 15},
    {"first_quotient_overflows", "M600,-1", -32200, 0, {}, -32200, 0, 15, Outcome::overflow},
    {"remainder_share_overflows",
     "M639,-32768",
     -32768,
     32767,
     {},
     -32768,
     32767,
     15,
     Outcome::overflow},
    // Rotation.
    {"turn_90", "TA90R1", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    {"turn_blanks", "T A 9 0 R1", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    {"quarter_turn", "A1R1", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    {"half_turn", "A2R1", 320, 240, {row(319, 320, 240)}, 319, 240, 15},
    {"negative_turn", "TA-90R1", 320, 240, {column(320, 240, 241)}, 320, 241, 15},
    {"full_turn", "TA360R1", 320, 240, {row(320, 321, 240)}, 321, 240, 15},
    {"angle_low_8_bits", "A256R1", 320, 240, {row(320, 321, 240)}, 321, 240, 15},
    {"angle_4", "A4", 320, 240, {}, 320, 240, 15, illegal},
    {"angle_negative", "A-1", 320, 240, {}, 320, 240, 15, illegal},
    {"angle_without_number", "A", 320, 240, {}, 320, 240, 15, illegal},
    {"turn_at_end", "T", 320, 240, {}, 320, 240, 15, illegal},
    {"turn_without_a", "TB90", 320, 240, {}, 320, 240, 15, illegal},
    {"turn_without_angle", "TA", 320, 240, {}, 320, 240, 15, illegal},
    {"turn_angle_before_letter", "TAU1", 320, 240, {column(320, 239, 240)}, 320, 239, 15},
    {"turn_361", "TA361", 320, 240, {}, 320, 240, 15, illegal},
    {"turn_minus_361", "TA-361", 320, 240, {}, 320, 240, 15, illegal},
    // Paint, as far as its syntax goes.
    {"paint_at_end", "P", 320, 240, {}, 320, 240, 15, illegal},
    {"paint_without_border", "P1", 320, 240, {}, 320, 240, 15, illegal},
    {"paint_text_ends_after_comma", "P1,", 320, 240, {}, 320, 240, 15, illegal},
    {"paint_without_comma", "P1 2", 320, 240, {}, 320, 240, 15, illegal},
};

// Holds no set-up of its own; the test body starts the mode itself because it needs the backend
// for the run.
class DrawCommands : public ::testing::TestWithParam<DrawCase> {};

// The checks after the run are all EXPECT, so one wrong row reports its outcome, picture and pen
// together instead of stopping at the first difference.
TEST_P(DrawCommands, PaintsMovesAndFails) {
  const DrawCase& c = GetParam();
  // Each row gets a fresh run, so a scale, rotation or colour set by one string cannot change the
  // result of the next.
  platform::headless::HeadlessBackend& backend = draw_test::start_in_mode(12);
  // Must come after the mode switch, which puts the pen at (320, 240) and would undo an earlier
  // placement.
  draw_test::place_pen(c.pen_x, c.pen_y);

  // The report holds only the text written during this call.
  const draw_test::Run run = draw_test::run_commands(backend, c.commands);

  switch (c.outcome) {
    case Outcome::completes:
      // The exit code -1 stands for a call that returned; the report is added to the failure
      // message to show which error came instead.
      EXPECT_EQ(run.exit_code, -1) << run.report;
      break;
    case Outcome::illegal_function_call:
      EXPECT_EQ(run.exit_code, 1);
      // Searches for the message inside the report, so text around it does not matter. The exit
      // code alone would not tell this error from an overflow.
      EXPECT_NE(run.report.find("Illegal function call"), std::string::npos) << run.report;
      break;
    case Outcome::overflow:
      EXPECT_EQ(run.exit_code, 1);
      // Tells an overflow from the other error, which has the same exit code.
      EXPECT_NE(run.report.find("Overflow"), std::string::npos) << run.report;
      break;
  }
  // Compares the whole screen, so a stray pixel anywhere fails the row. Both sides are ordered by
  // y and then x, which makes a plain vector comparison enough.
  EXPECT_EQ(painted_pixels(), pixels_of(c.painted));
  // Can be read after a failed string as well, because the end of the program leaves the pen and
  // the picture alone in this set-up.
  const screen::ScreenState& s = screen::state();
  EXPECT_EQ(s.pen_x, c.pen_x_after);
  EXPECT_EQ(s.pen_y, c.pen_y_after);
  EXPECT_EQ(s.drawing_colour, c.colour_after);
  // Holds for every row, including the empty string and strings that fail at their first
  // character.
  EXPECT_TRUE(s.screen_used);
}

// The table is copied into the generator here, giving one separately runnable test per row.
INSTANTIATE_TEST_SUITE_P(Strings, DrawCommands, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                           // Without this function the tests would be numbered by their place in
                           // the table, and inserting a row would rename all that follow.
                           return std::string(info.param.name);
                         });

}  // namespace
