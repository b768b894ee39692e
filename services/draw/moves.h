#pragma once
// Pen moves: relative moves with scaling and rotation, absolute moves, and
// the rotation setting behind "TA" and "A". A plain relative move (unscaled
// or scaled, not turned: every step of the walk) is inline, down to its pixels.

#include <cstdint>

#include "services/draw/draw.h"

namespace draw {

// A value kept in 16 bits, as the pen's coordinates are.
inline int16_t wrap(int value) {
  return static_cast<int16_t>(value);
}

// Draws from the pen to (x, y) and moves the pen there, with the fractions
// given, as the pending prefixes allow, then clears the prefixes.
inline void finish_move(int16_t x, int16_t y, uint8_t x_fraction, uint8_t y_fraction) {
  DrawSettings& s = settings();
  screen::ScreenState& screen_state = screen::state();
  if (!s.skip_draw) draw_line(screen_state.pen_x, screen_state.pen_y, x, y);
  if (!s.keep_pen) {
    screen_state.pen_x = x;
    screen_state.pen_y = y;
    screen_state.pen_x_fraction = x_fraction;
    screen_state.pen_y_fraction = y_fraction;
  }
  s.skip_draw = false;
  s.keep_pen = false;
}

// trunc(d * scale / 4) with the product kept in 16 bits.
inline int16_t scaled(int16_t distance) {
  const uint8_t scale = settings().scale;
  if (scale == 0) return distance;
  const int16_t product = wrap(distance * scale);
  return wrap(product / 4);
}

// A relative move under "TA" or "A", its distances already scaled.
void rotated_move(int16_t dx, int16_t dy);

// Moves the pen by (dx, dy) after scaling and rotation, drawing unless "B" is
// pending and moving the pen unless "N" is pending.
inline void relative_move(int16_t dx, int16_t dy) {
  dx = scaled(dx);
  dy = scaled(dy);
  if (settings().rotated) return rotated_move(dx, dy);
  const screen::ScreenState& screen_state = screen::state();
  finish_move(wrap(screen_state.pen_x + dx), wrap(screen_state.pen_y + dy),
              screen_state.pen_x_fraction, screen_state.pen_y_fraction);
}

// Moves the pen to (x, y) exactly; the pen's fractions become one half.
void absolute_move(int16_t x, int16_t y);

// Turns every following relative move by `degrees` (0 to 360) counter-clockwise
// as seen on the screen, allowing for the shape of the mode's pixels.
void set_rotation(int degrees);

}  // namespace draw
