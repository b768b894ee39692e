/*
 * Starts a fresh run in a chosen mode, executes command strings in it and turns the resulting
 * picture into a list that tests can compare. A test calls start_in_mode first, may then move the
 * pen, and passes the returned backend to run_commands. painted_pixels reads the real picture and
 * pixels_of builds the expected one, both without colour 0 and in the same order. The picture and
 * the pen are shared global state that lasts between calls.
 */
#include "tests/draw/draw_test_support.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/platform.h"
#include "services/draw/draw.h"
#include "tests/support/fresh_run.h"

namespace draw_test {

// The colour is widened to int because a uint8_t would print as a character.
std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
  return out << "(" << pixel.x << "," << pixel.y << ":" << int{pixel.colour} << ")";
}

platform::headless::HeadlessBackend& start_in_mode(int mode) {
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  backend.set_console(true, false);
  screen::set_screen_mode(mode);
  // As if the program had started in this mode: its end then has no mode to
  // switch back to and leaves the picture for the test to read.
  screen::state().startup_mode.mode = static_cast<uint8_t>(mode);
  return backend;
}

void place_pen(int x, int y) {
  screen::state().pen_x = static_cast<int16_t>(x);
  screen::state().pen_y = static_cast<int16_t>(y);
}

Run run_commands(platform::headless::HeadlessBackend& backend, screen::Text commands) {
  // The backend's output keeps growing, so its length is noted here to cut off earlier reports.
  const size_t before = backend.stdout_text().size();
  const int code = platform::headless::run([&] { draw::run_draw_commands(commands); });
  return Run{code, backend.stdout_text().substr(before)};
}

Pixels painted_pixels(int left, int top, int right, int bottom) {
  const platform::Framebuffer& picture = platform::framebuffer();
  Pixels pixels;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (const uint8_t colour = picture.get(x, y); colour != 0) pixels.push_back({x, y, colour});
  return pixels;
}

Pixels painted_pixels() {
  const platform::Framebuffer& picture = platform::framebuffer();
  return painted_pixels(0, 0, picture.width() - 1, picture.height() - 1);
}

Pixels pixels_of(const std::vector<Area>& areas) {
  // With y first in the key, the map's own order matches the row-by-row scan of painted_pixels.
  std::map<std::pair<int, int>, uint8_t> colours;  // keyed by (y, x)
  for (const Area& area : areas)
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.left; x <= area.right; ++x) colours[{y, x}] = area.colour;
  Pixels pixels;
  for (const auto& [place, colour] : colours)
    if (colour != 0) pixels.push_back({place.second, place.first, colour});
  return pixels;
}

void clear_area(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) platform::framebuffer().fill_span(left, right, y, 0);
}

}  // namespace draw_test
