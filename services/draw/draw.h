#pragma once
// The drawing command language: a pen-plotter language of one-letter commands
// with decimal arguments, drawn with the pen, colour and clip rectangle of the
// screen service, and with the settings it keeps beside the pen.

#include <cstdint>
#include <vector>

#include "services/draw/raster.h"
#include "services/screen/screen.h"

namespace draw {

// The drawing settings record of the program, which the screen service keeps
// with the pen.
using screen::DrawSettings;
inline DrawSettings& settings() {
  return screen::state().draw_settings;
}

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
    fail,           // a: the stops::ErrorCode the string fails with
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

// draw_line's segment with one end or both outside the clip rectangle.
void draw_clipped_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Clips the segment to the clip rectangle and paints it in the drawing colour;
// the pen is not touched. The caller marks the picture changed. Inline: a
// segment inside the rectangle (the walk's steps) goes straight to its pixels.
inline void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const screen::ScreenState& s = screen::state();
  if (screen::inside_clip(s, x1, y1) && screen::inside_clip(s, x2, y2))
    return paint_segment(x1, y1, x2, y2, s.drawing_colour);
  draw_clipped_line(x1, y1, x2, y2);
}

}  // namespace draw
