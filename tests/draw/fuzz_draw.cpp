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

// Rows [top, bottom] from x0 to x1 all colour 0.
__attribute__((no_sanitize("coverage"))) bool blank(int x0, int x1, int top, int bottom) {
  const platform::Framebuffer& picture = platform::framebuffer();
  for (int y = top; y <= bottom; ++y)
    for (int x = x0; x <= x1; ++x)
      if (picture.get(x, y) != 0) return false;
  return true;
}

// Nothing painted above, below, left or right of the clip rectangle.
__attribute__((no_sanitize("coverage"))) bool only_inside_clip() {
  const int right = platform::framebuffer().width() - 1;
  const int bottom = platform::framebuffer().height() - 1;
  return blank(0, right, 0, clip_top - 1) && blank(0, right, clip_bottom + 1, bottom) &&
         blank(0, clip_left - 1, clip_top, clip_bottom) &&
         blank(clip_right + 1, right, clip_top, clip_bottom);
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
