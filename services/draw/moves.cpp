#include "services/draw/moves.h"

#include <cmath>
#include <numbers>

#include "services/draw/draw.h"

namespace draw {

namespace {

constexpr uint8_t half_pixel = 128;

// One rotated component in whole pixels, with the pen's fraction for its axis
// updated: the component is taken in 1/256 pixel, and its fraction is added
// to the pen's with the carry going into the whole pixels.
int16_t add_rotated(float component, uint8_t& fraction) {
  const int32_t v = static_cast<int32_t>(std::lround(component * 256.0f));
  const int32_t sum = fraction + (v & 0xFF);
  fraction = static_cast<uint8_t>(sum);
  return wrap((v >> 8) + (sum >> 8));
}

}  // namespace

// The distances turned, in 1/256 pixel, with the pen's fractions.
void rotated_move(int16_t dx, int16_t dy) {
  const screen::ScreenState& screen_state = screen::state();
  const DrawSettings& s = settings();
  uint8_t x_fraction = screen_state.pen_x_fraction;
  uint8_t y_fraction = screen_state.pen_y_fraction;
  const float x = static_cast<float>(dx);
  const float y = static_cast<float>(dy);
  dx = add_rotated(s.rot_cos * x + s.rot_x_from_y * y, x_fraction);
  dy = add_rotated(s.rot_cos * y + s.rot_y_from_x * x, y_fraction);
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
