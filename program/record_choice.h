#pragma once
// The record that the command line names: where this session's games go,
// and the file that --stats, --verify and --replay read.

#include <optional>

#include "program/command_line.h"
#include "services/record/record_place.h"
#include "services/record/record_reader.h"

namespace program {

// Tells the record where this session's finished games go.
void choose_record(const CommandLine& command_line);

// The record file the command line names: --record's file, or the default
// place (its path empty, and why, when none can be named).
record::PlaceFound named_record(const CommandLine& command_line);

// The record the command line names, read; nullopt after a message on
// standard error when it cannot be.
std::optional<record::RecordRead> read_named_record(const CommandLine& command_line);

}  // namespace program
