// libFuzzer target: random command strings in mode 12, with a clip rectangle
// smaller than the screen. Each string must end normally or with one of the
// two reports of the drawing language, and must paint nothing outside the clip
// rectangle.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "services/draw/draw.h"
#include "tests/draw/draw_test_support.h"

namespace {

// Bounds the work of one input.
constexpr size_t max_input = 4096;

constexpr int clip_left = 40;
constexpr int clip_top = 30;
constexpr int clip_right = 599;
constexpr int clip_bottom = 449;

bool only_inside_clip() {
  const platform::Framebuffer& picture = platform::framebuffer();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool inside = x >= clip_left && x <= clip_right && y >= clip_top && y <= clip_bottom;
      if (!inside && picture.get(x, y) != 0) return false;
    }
  return true;
}

bool is_drawing_report(const std::string& report) {
  const bool illegal = report.find("Illegal function call") != std::string::npos;
  const bool overflow = report.find("Overflow") != std::string::npos;
  return illegal != overflow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > max_input) return 0;
  platform::headless::HeadlessBackend& backend = draw_test::start_in_mode(12);
  screen::ScreenState& s = screen::state();
  s.clip_left = clip_left;
  s.clip_top = clip_top;
  s.clip_right = clip_right;
  s.clip_bottom = clip_bottom;

  const std::string commands(reinterpret_cast<const char*>(data), size);
  const draw_test::Run run = draw_test::run_commands(backend, commands);
  if (run.exit_code != -1 && !(run.exit_code == 1 && is_drawing_report(run.report))) std::abort();
  if (s.drawing_colour > s.max_colour) std::abort();
  if (!only_inside_clip()) std::abort();
  return 0;
}
