#pragma once
// --verify, which replays every recorded game without a window and lists
// those that do not end as recorded.

#include "program/command_line.h"

namespace program {

// Replays the games of the record that the command line names on the
// headless backend; prints each game that does not follow and a summary.
// Returns the exit code: 0 when every replayable game follows, 1 otherwise.
int verify_record(const CommandLine& command_line);

}  // namespace program
