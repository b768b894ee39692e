/*
 * Settles which record a command line means, for writing and for reading. choose_record passes the
 * choice on to the record service, while named_record yields a path, or an empty one with its
 * reason. read_named_record builds on that path and prints its own message on failure.
 */
#include "program/record_choice.h"

#include <cstdio>

#include "services/record/record.h"

namespace program {

void choose_record(const CommandLine& command_line) {
  switch (command_line.record) {
    case RecordChoice::default_file:
      record::keep_in_default_file();
      break;
    case RecordChoice::named_file:
      record::keep_in(command_line.record_file);
      break;
    case RecordChoice::none:
      record::keep_nowhere();
      break;
  }
}

// Only a named file is told apart, so with RecordChoice::none the default file is still the one
// read.
record::PlaceFound named_record(const CommandLine& command_line) {
  return command_line.record == RecordChoice::named_file
             ? record::PlaceFound{command_line.record_file, {}}
             : record::default_record_file();
}

std::optional<record::RecordRead> read_named_record(const CommandLine& command_line) {
  const record::PlaceFound place = named_record(command_line);
  if (place.path.empty()) {
    std::fprintf(stderr, "mind-nudge: no record to read: %s\n", place.error.c_str());
    return std::nullopt;
  }
  record::RecordRead read = record::read_record(place.path);
  if (read.status == record::ReadStatus::unreadable) {
    std::fprintf(stderr, "mind-nudge: cannot read the record %s: %s\n", place.path.c_str(),
                 read.error.c_str());
    return std::nullopt;
  }
  // Callers go straight to the games without looking at the status, so a missing file must end
  // here.
  if (read.status == record::ReadStatus::missing) {
    std::fprintf(stderr, "mind-nudge: there is no record at %s\n", place.path.c_str());
    return std::nullopt;
  }
  return read;
}

}  // namespace program
