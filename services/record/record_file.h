#pragma once
// Appending to the record file. Each call opens the file for appending, adds
// its text with a single write (so that two programs appending at once never
// mix their lines), flushes it to the disk and closes the file. The file is
// never truncated or rewritten.

#include <string>
#include <string_view>

namespace record {

// Appends `line` (one line with its line end) to the file at `path`,
// creating the file (owner read and write only) with the header line first.
// Returns why it could not, or an empty text.
std::string append_line(const std::string& path, std::string_view line);

}  // namespace record
