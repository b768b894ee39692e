#pragma once
// The three standard streams made safe before anything else opens a file: a
// stream the process was started without (`<&-`, `>&-`, `2>&-`) is opened on
// the null device. Otherwise the next file opened, the X connection as a rule,
// takes its number, and answers would be read from it, reports written into it
// and library messages sent down it.

namespace platform::sdl {

// Opens the null device on each of descriptors 0, 1 and 2 that is closed.
// Call first in main, before any library runs.
void open_missing_standard_streams();

}  // namespace platform::sdl
