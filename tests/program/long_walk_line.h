#pragma once
// A hand-made line of the record whose replay runs long: at 1,000,000 steps
// a second, its clock read afresh 1,000 times, every 50,000 steps, back to a
// tick whose draws balance, so that its walk never ends in between.

#include <string>

namespace program_test {

// The line (without its line end), its walk taking `walk_seconds` by its
// own account; it claims 50,050,000 steps and 1,000 re-reads.
std::string long_walk_line(const std::string& walk_seconds);
// The line's date and time, such as "2026-12-24 15:16:28": when such a walk, started
// at its first tick, ends.
std::string long_walk_time(const std::string& walk_seconds);

}  // namespace program_test
