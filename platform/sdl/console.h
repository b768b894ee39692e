#pragma once
// Standard input and output on a POSIX system: the console test, unbuffered
// byte output, and answers read line by line from a file or a pipe.

#include <cstdint>
#include <string>

namespace platform::sdl {

// Whether `fd` is the console: a terminal or the null device. Files, pipes and
// sockets are not.
bool is_console(int fd);

// Writes one byte to `fd` at once. A failing write (a closed pipe, a full
// disk) loses the byte and nothing else: the program goes on.
void write_byte(int fd, uint8_t byte);

// Standard input read as lines: what has been read past the last line end.
struct LineSource {
  int fd = 0;
  std::string unread;
  bool at_end = false;
};

enum class LineStatus {
  line,  // `text` holds the next line
  end,   // the input has no more bytes
  quit,  // the program was asked to end while it waited for input
};

struct LineRead {
  LineStatus status = LineStatus::end;
  std::string text;
};

// The next line: the bytes up to a line feed, without it (and without a
// carriage return before it); a last line without a line feed is a line too.
// Waits in short slices so that an end request is noticed.
LineRead read_line(LineSource& source);

}  // namespace platform::sdl
