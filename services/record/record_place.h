#pragma once
// Where the record is kept when the command line names no file: record.csv
// in the program's state directory (platform/files.h).

#include <string>

namespace record {

struct PlaceFound {
  std::string path;   // the record file's path; empty when none can be named
  std::string error;  // why not
};

// The default record file, from the process's environment.
PlaceFound default_record_file();

// Creates the directories of `file`'s path that are missing, each readable
// by its owner only; returns why not, or an empty text.
std::string make_record_directories(const std::string& file);

// Why the directories of `file`'s path are not safe for the default record,
// or an empty text (platform/files.h says what is safe).
std::string unsafe_directories(const std::string& file);

}  // namespace record
