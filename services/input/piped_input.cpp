#include "services/input/piped_input.h"

#include <array>

#include "platform/platform.h"
#include "services/input/line_buffer.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"

namespace input {
namespace {

// Standard input as read so far: the bytes of the last read not yet taken.
// Each byte is looked at once, so a line costs its length and no more.
struct PipedBytes {
  std::array<char, 4096> bytes{};
  size_t next = 0;    // the first byte not yet taken
  size_t filled = 0;  // bytes held from the last read
  bool ended = false;
};

PipedBytes piped;

// Reads more of standard input, waking for a break or an end request on the
// way. False when the input has ended.
bool refill() {
  while (!piped.ended) {
    const uint32_t seen = platform::wake_count();
    stops::check_break();
    const platform::StdinRead read =
        platform::read_stdin(piped.bytes.data(), piped.bytes.size(), seen);
    if (read.status == platform::StdinStatus::end) piped.ended = true;
    if (read.status == platform::StdinStatus::bytes && read.count > 0) {
      piped.next = 0;
      piped.filled = read.count;
      return true;
    }
  }
  return false;
}

// A byte of the line as the editor would hold it: a tab makes blanks up to the
// next multiple of 8 as the Tab key does, other control bytes (the carriage
// return of a DOS line end too) are dropped.
void add_to_line(std::string& line, uint8_t byte) {
  if (byte == '\t') {
    line.append(tab_width(line.size()), ' ');
  } else if (byte >= 32) {
    line.push_back(static_cast<char>(byte));
  }
}

struct PipedLine {
  std::string text;  // at most a tab's width past max_line_length
  bool too_long = false;
};

// The next line up to its line feed or the end of the input. Once it is too
// long for the editor nothing more is kept: the rest is read and dropped.
std::optional<PipedLine> next_line() {
  PipedLine line;
  bool any = false;
  for (;;) {
    if (piped.next == piped.filled && !refill()) break;
    const auto byte = static_cast<uint8_t>(piped.bytes[piped.next++]);
    any = true;
    if (byte == '\n') return line;
    if (line.too_long) continue;
    add_to_line(line.text, byte);
    line.too_long = line.text.size() > max_line_length;
  }
  if (!any) return std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> read_piped_line(LineEnd end) {
  stops::check_break();
  std::optional<PipedLine> line = next_line();
  if (!line) stops::raise_fatal_error(stops::ErrorCode::input_past_end_of_file);
  if (line->too_long) line->text.resize(max_line_length);
  for (char byte : line->text) screen::write_char(static_cast<uint8_t>(byte));
  if (end == LineEnd::end_line) screen::new_line();
  screen::picture_changed();
  if (line->too_long) return std::nullopt;
  return std::move(line->text);
}

void reset_piped_input() {
  piped = PipedBytes{};
}

}  // namespace input
