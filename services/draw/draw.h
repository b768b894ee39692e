#pragma once
// The drawing command language: a pen-plotter language of one-letter commands
// with decimal arguments, drawn with the pen, colour and clip rectangle of the
// screen service.

#include <cstdint>
#include <vector>

#include "services/screen/screen.h"

namespace draw {

// The drawing state that lasts from one command string to the next, beside the
// pen and the colour that the screen service keeps.
struct DrawSettings {
  uint8_t scale = 0;     // 0: distances unchanged; 1 to 255: n moves trunc(n * scale / 4)
  bool rotated = false;  // "TA" or "A" was given: moves are turned by the factors
  float rot_cos = 0;     // the three rotation factors; all 0 while no rotation is set
  float rot_x_from_y = 0;
  float rot_y_from_x = 0;
  bool skip_draw = false;  // "B" pending: the next move does not draw
  bool keep_pen = false;   // "N" pending: the next move leaves the pen where it was
};

// The one drawing settings record of the program.
extern DrawSettings the_settings;
inline DrawSettings& settings() {
  return the_settings;
}

// Puts scale, rotation and the pending prefixes back to their initial values;
// called by the screen service wherever it puts the pen at the centre.
void reset_draw_settings();

// Carries out a command string from the left. A failing command ends the
// program with "Illegal function call" or "Overflow", after the commands
// before it have had their full effect.
void run_draw_commands(screen::Text commands);

// One operation of a command string read: the commands' arguments as read
// (a move's distances already times its direction), which the screen's
// state then decides the effect of.
struct DrawOp {
  enum Kind : uint8_t {
    relative_move,  // a, b: the distances before scaling and rotation
    absolute_move,  // a, b: the point
    rotate,         // a: degrees, 0 to 360
    scale,          // a: 1 to 255
    paint,          // a: fill colour, b: border colour, as given
    skip_draw,      // "B"
    keep_pen,       // "N"
    colour,         // a: the colour as given
    fail,           // a: the lifecycle::ErrorCode the string fails with
  };
  Kind kind;
  int16_t a;
  int16_t b;
};

// A command string read once, to be carried out any number of times (the
// walk's two strings at every step).
struct DrawProgram {
  std::vector<DrawOp> ops;
};

// Reads a command string; a string that fails reads as the commands before
// the failing one, then the failure. Reading has no effect of its own.
DrawProgram read_draw_commands(screen::Text commands);

// Carries out a string read: exactly what run_draw_commands does on its text.
void run_draw_program(const DrawProgram& program);

// Clips the segment to the clip rectangle and paints it in the drawing colour;
// the pen is not touched. The caller marks the picture changed.
void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace draw
