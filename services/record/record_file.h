#pragma once
// Appending to the record file. Each call opens the file for appending, adds
// its text with a single write, flushes it to the disk and closes the file.
// The look at the file's end and the write are one step under an exclusive
// lock on the file, so that any number of programs appending at once never
// mix their lines, repeat the header or leave a blank line. The file is never
// truncated or rewritten, and only a regular file takes a line.

#include <string>
#include <string_view>

#include "platform/files.h"

namespace record {

// Whether a symbolic link at the record's path is followed (a file the user
// named) or refused (the default place, where no link was made by the game).
using platform::Links;

// Appends `line` (one line with its line end) to the file at `path`,
// creating the file (owner read and write only) with the header line first.
// Returns why it could not, or an empty text.
std::string append_line(const std::string& path, std::string_view line,
                        Links links = Links::followed);

}  // namespace record
