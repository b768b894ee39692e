/*
 * Turns a record's bytes, from a file or a text in memory, into games, session declarations and
 * counts of lines it could not use. Both entry points feed take_bytes, which cuts the bytes at
 * line ends and hands each line to take_line for sorting. The collector keeps the partial line
 * between calls, so bytes may arrive in pieces cut anywhere; take_last_line has to follow the last
 * piece.
 */
#include "services/record/record_reader.h"

#include "platform/files.h"

namespace record {
namespace {

struct LineCollector {
  RecordRead& read;
  std::string line;
  bool too_long = false;
};

void take_line(LineCollector& collector) {
  // A line longer than longest_line is not parsed: only its beginning was kept, and that could
  // pass for a whole line.
  const ParsedLine parsed =
      collector.too_long ? ParsedLine{LineKind::damaged, {}, {}} : parse_line(collector.line);
  switch (parsed.kind) {
    case LineKind::game:
      collector.read.games.push_back(parsed.game);
      break;
    case LineKind::session:
      collector.read.sessions.push_back(parsed.declaration);
      break;
    case LineKind::newer:
      ++collector.read.newer_lines;
      break;
    case LineKind::damaged:
      ++collector.read.damaged_lines;
      break;
    case LineKind::header:
    case LineKind::blank:
      break;
  }
  collector.line.clear();
  collector.too_long = false;
}

void take_bytes(LineCollector& collector, const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') {
      take_line(collector);
    } else if (collector.line.size() < longest_line) {  // a longer line is damaged
      collector.line.push_back(bytes[i]);
    } else {
      collector.too_long = true;
    }
  }
}

// A last line without its line end counts like any other.
void take_last_line(LineCollector& collector) {
  if (!collector.line.empty() || collector.too_long) take_line(collector);
}

RecordRead unreadable(std::string why) {
  RecordRead read;
  read.status = ReadStatus::unreadable;
  read.error = std::move(why);
  return read;
}

}  // namespace

RecordRead read_record(const std::string& path) {
  RecordRead read;
  LineCollector collector{read, {}, false};
  const platform::FileRead file = platform::read_file(
      path, [&](std::string_view bytes) { take_bytes(collector, bytes.data(), bytes.size()); });
  // A failed read returns a fresh result, so lines collected before it broke off are not passed on
  // as a record.
  if (file.status == platform::FileReadStatus::missing) {
    RecordRead missing;
    missing.status = ReadStatus::missing;
    return missing;
  }
  if (file.status == platform::FileReadStatus::unreadable) return unreadable(file.error);
  take_last_line(collector);
  return read;
}

RecordRead read_record_text(std::string_view text) {
  RecordRead read;
  LineCollector collector{read, {}, false};
  take_bytes(collector, text.data(), text.size());
  take_last_line(collector);
  return read;
}

}  // namespace record
