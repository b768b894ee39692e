#include "services/draw/moves.h"

#include <cmath>
#include <numbers>

#include "services/draw/draw.h"

namespace draw {

namespace {

constexpr uint8_t half_pixel = 128;

int16_t wrap(int value) {
  return static_cast<int16_t>(value);
}

// trunc(d * scale / 4) with the product kept in 16 bits.
int16_t scaled(int16_t distance) {
  const uint8_t scale = settings().scale;
  if (scale == 0) return distance;
  const int16_t product = wrap(distance * scale);
  return wrap(product / 4);
}

// One rotated component in whole pixels, with the pen's fraction for its axis
// updated: the component is taken in 1/256 pixel, and its fraction is added
// to the pen's with the carry going into the whole pixels.
int16_t add_rotated(float component, uint8_t& fraction) {
  const int32_t v = static_cast<int32_t>(std::lround(component * 256.0f));
  const int32_t sum = fraction + (v & 0xFF);
  fraction = static_cast<uint8_t>(sum);
  return wrap((v >> 8) + (sum >> 8));
}

// Draws from the pen to (x, y) and moves the pen there, as the pending
// prefixes allow, then clears the prefixes.
void finish_move(int16_t x, int16_t y, uint8_t x_fraction, uint8_t y_fraction) {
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

}  // namespace

void relative_move(int16_t dx, int16_t dy) {
  dx = scaled(dx);
  dy = scaled(dy);
  const screen::ScreenState& screen_state = screen::state();
  uint8_t x_fraction = screen_state.pen_x_fraction;
  uint8_t y_fraction = screen_state.pen_y_fraction;
  if (settings().rotated) {
    const DrawSettings& s = settings();
    const float x = static_cast<float>(dx);
    const float y = static_cast<float>(dy);
    dx = add_rotated(s.rot_cos * x + s.rot_x_from_y * y, x_fraction);
    dy = add_rotated(s.rot_cos * y + s.rot_y_from_x * x, y_fraction);
  }
  finish_move(wrap(screen_state.pen_x + dx), wrap(screen_state.pen_y + dy), x_fraction, y_fraction);
}

void absolute_move(int16_t x, int16_t y) {
  finish_move(x, y, half_pixel, half_pixel);
}

void set_rotation(int degrees) {
  const float theta = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
  const float aspect = static_cast<float>(screen::state().aspect) / 256.0f;
  const float sine = std::sin(theta);
  DrawSettings& s = settings();
  s.rotated = true;
  s.rot_cos = std::cos(theta);
  s.rot_y_from_x = -aspect * sine;
  s.rot_x_from_y = sine / aspect;
}

}  // namespace draw
