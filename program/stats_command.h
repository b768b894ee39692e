#pragma once
// The record's side of the command line: where this session's games go, and
// --stats, which prints the summary of the record (and draws its chart)
// without opening a window.

#include "program/command_line.h"
#include "services/record/record_place.h"

namespace program {

// Tells the record where this session's finished games go.
void choose_record(const CommandLine& command_line);

// The record file the command line names: --record's file, or the default
// place (its path empty, and why, when none can be named).
record::PlaceFound named_record(const CommandLine& command_line);

// Prints the summary of the record that the command line names and writes
// the chart it asks for; returns the exit code.
int print_stats(const CommandLine& command_line);

}  // namespace program
