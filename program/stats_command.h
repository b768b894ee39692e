#pragma once
// --stats, which prints the summary of the record (and draws its chart)
// without opening a window.

#include "program/command_line.h"

namespace program {

// Prints the summary of the record that the command line names and writes
// the chart it asks for; returns the exit code.
int print_stats(const CommandLine& command_line);

}  // namespace program
