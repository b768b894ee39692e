#pragma once
// The end of a command that writes to standard output (--help, --version,
// --stats): what it wrote is flushed, and output that could not be written
// is said on standard error and fails the command.

namespace program {

// Exit code of standard output that could not be written.
inline constexpr int unwritten_output = 1;

// Flushes standard output; `code`, or unwritten_output after a write that
// failed, now or earlier.
int with_output_checked(int code);

}  // namespace program
