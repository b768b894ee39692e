#pragma once
// Writing a file whole or not at all: the new bytes go to a file of their own
// beside the old one, are flushed to the disk and then take its name, so a
// write that fails (a full disk, a size limit) leaves the old file as it was.

#include <string>
#include <string_view>

namespace record {

// Puts `bytes` at `path`, replacing any regular file there (through a
// symbolic link, its target). Something else at `path` (a device, a pipe) is
// written to in place. Returns why it could not, or an empty text.
std::string write_file_replacing(const std::string& path, std::string_view bytes);

}  // namespace record
