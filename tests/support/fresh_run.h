#pragma once
// A fresh headless run for each test: a new backend and every service in the
// state it has when the program starts.

#include "platform/headless/headless.h"

namespace test_support {

platform::headless::HeadlessBackend& fresh_run();

// The text of pixel row `row` (1-based text row) read back from the
// framebuffer: each cell compared with the glyphs of the current mode,
// '?' where no glyph matches, in the cell's foreground colour or any.
std::string row_text(int row);

}  // namespace test_support
