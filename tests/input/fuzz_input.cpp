// Fuzz target: random key sequences for the line editor, and random bytes as
// piped answers. Neither may crash, hang or give a line over 255 bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"
#include "services/input/input_line.h"
#include "services/input/line_editor.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void check_cursor() {
  const screen::ScreenState& s = screen::state();
  check(s.cursor_column >= 1 && s.cursor_column <= s.columns + 1);
  check(s.cursor_row >= 1 && s.cursor_row <= s.rows);
}

// Byte pairs become keys (a character code and a scan code), 15 to a tick.
void edit_keys(platform::headless::HeadlessBackend& backend, const uint8_t* data, size_t size) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < size; i += 2, ++count) {
    const platform::PcKey key{data[i], data[i + 1]};
    const uint64_t tick = count / platform::KeyQueue::capacity;
    if (tick == 0) {
      backend.type(key);
    } else {
      backend.type_at(tick, key);
    }
  }
  backend.type_at(count / platform::KeyQueue::capacity + 1, platform::PcKey{13, 0x1C});
  try {
    const std::string line = input::edit_line(input::LineEnd::end_line);
    check(line.size() <= 255);
  } catch (const platform::headless::Stalled&) {
  }
}

void pipe_bytes(platform::headless::HeadlessBackend& backend, const uint8_t* data, size_t size) {
  backend.set_stdin(std::string(reinterpret_cast<const char*>(data), size));
  std::string answer;
  platform::headless::run([&] {
    while (true) {
      input::input_line(">", input::InputFlags::none, answer);
      check(answer.size() <= 255);
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  backend.set_console(true, false);
  screen::set_screen_mode((data[0] & 2) != 0 ? 7 : 12);
  platform::headless::run([&] {
    if ((data[0] & 1) != 0) {
      pipe_bytes(backend, data + 1, size - 1);
    } else {
      edit_keys(backend, data + 1, size - 1);
    }
  });
  check_cursor();
  return 0;
}
