#include "services/input/piped_input.h"

#include "platform/platform.h"
#include "services/input/line_buffer.h"
#include "services/lifecycle/fatal_error.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"

namespace input {
namespace {

// The line as the editor would hold it; building stops once it is too long.
std::string as_editor_line(const std::string& raw) {
  std::string line;
  const size_t length = !raw.empty() && raw.back() == '\r' ? raw.size() - 1 : raw.size();
  for (size_t i = 0; i < length && line.size() <= max_line_length; ++i) {
    const auto byte = static_cast<uint8_t>(raw[i]);
    if (byte == '\t') {
      line.append(tab_width(line.size()), ' ');
    } else if (byte >= 32) {
      line.push_back(static_cast<char>(byte));
    }
  }
  return line;
}

}  // namespace

std::optional<std::string> read_piped_line(LineEnd end) {
  lifecycle::check_break();
  std::optional<std::string> raw = platform::read_stdin_line();
  if (!raw) lifecycle::raise_fatal_error(lifecycle::ErrorCode::input_past_end_of_file);
  std::string line = as_editor_line(*raw);
  const bool fits = line.size() <= max_line_length;
  if (!fits) line.resize(max_line_length);
  for (char byte : line) screen::write_char(static_cast<uint8_t>(byte));
  if (end == LineEnd::end_line) screen::new_line();
  screen::picture_changed();
  if (!fits) return std::nullopt;
  return line;
}

}  // namespace input
