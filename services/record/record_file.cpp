#include "services/record/record_file.h"

#include "services/record/record_format.h"

namespace record {
namespace {

// What goes before the line: the header in an empty file, and a line end
// after a last line that a failed write left unfinished, so that the new
// line stays whole.
std::string lead_in(const platform::FileEnd& end) {
  if (end.empty) return std::string(header_line) + "\n";
  if (!end.ends_in_line_end) return "\n";
  return {};
}

}  // namespace

std::string append_line(const std::string& path, std::string_view line, Links links) {
  return platform::append_to_file(
      path, [line](const platform::FileEnd& end) { return lead_in(end) + std::string(line); },
      links);
}

}  // namespace record
