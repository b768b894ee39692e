#pragma once
// Small helpers for the screen tests.

#include <functional>
#include <string>

#include "platform/headless/headless.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace screen_test {

// Runs `body` and expects it to stop with "Illegal function call" (exit 1).
// The report and its key wait happen on the console; the screen state seen at
// the key wait, after the report was written, is returned.
inline screen::ScreenState expect_refused(platform::headless::HeadlessBackend& backend,
                                          const std::function<void()>& body,
                                          const std::function<void()>& look = {}) {
  backend.set_console(true, true);
  screen::ScreenState seen{};
  backend.set_wait_observer([&] {
    seen = screen::state();
    if (look) look();
  });
  // The key wait throws away the keys of its first 100 ms (two ticks).
  backend.type_at(backend.ticks() + 3, platform::PcKey{'x', 0});
  EXPECT_EQ(platform::headless::run(body), 1);
  EXPECT_NE(backend.stdout_text().find("Illegal function call"), std::string::npos);
  backend.set_wait_observer(nullptr);
  return seen;
}

inline std::string cursor_of() {
  const screen::ScreenState& s = screen::state();
  return std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_column);
}

// The text of a row without its trailing blanks.
inline std::string trimmed_row(int row) {
  std::string text = test_support::row_text(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace screen_test
