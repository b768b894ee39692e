#pragma once
// Pen moves: relative moves with scaling and rotation, absolute moves, and
// the rotation setting behind "TA" and "A".

#include <cstdint>

namespace draw {

// Moves the pen by (dx, dy) after scaling and rotation, drawing unless "B" is
// pending and moving the pen unless "N" is pending.
void relative_move(int16_t dx, int16_t dy);

// Moves the pen to (x, y) exactly; the pen's fractions become one half.
void absolute_move(int16_t x, int16_t y);

// Turns every following relative move by `degrees` (0 to 360) counter-clockwise
// as seen on the screen, allowing for the shape of the mode's pixels.
void set_rotation(int degrees);

}  // namespace draw
