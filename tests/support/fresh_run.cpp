#include "tests/support/fresh_run.h"

#include "fonts/glyphs.h"
#include "platform/platform.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"

namespace test_support {

platform::headless::HeadlessBackend& fresh_run() {
  platform::headless::HeadlessBackend& backend = platform::headless::install();
  lifecycle::reset_services();
  return backend;
}

namespace {

// Whether the cell shows the glyph: every glyph pixel non-zero, every other 0.
bool cell_matches(const uint8_t* rows, int height, int left, int top) {
  const platform::Framebuffer& picture = platform::framebuffer();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool lit = picture.get(left + x, top + y) != 0;
      if (lit != ((rows[y] & (0x80 >> x)) != 0)) return false;
    }
  return true;
}

char cell_char(int row, int column) {
  const screen::ScreenState& s = screen::state();
  const int height = s.cell_height;
  const int left = 8 * (column - 1);
  const int top = height * (row - 1);
  // Codes 32 to 255 first, then the control codes, so that a blank cell
  // reads as ' ' and not as code 0.
  for (int i = 0; i < 256; ++i) {
    const int code = (i + 32) % 256;
    const uint8_t* rows =
        height == 8 ? fonts::glyphs_8x8[code].data() : fonts::glyphs_8x16[code].data();
    if (cell_matches(rows, height, left, top)) return static_cast<char>(code);
  }
  return '?';
}

}  // namespace

std::string row_text(int row) {
  const screen::ScreenState& s = screen::state();
  std::string text;
  for (int column = 1; column <= s.columns; ++column) text.push_back(cell_char(row, column));
  return text;
}

}  // namespace test_support
