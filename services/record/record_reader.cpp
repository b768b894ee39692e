/*
 * Cuts a record into numbered lines and hands each one, parsed, to a callback, whether the bytes
 * come from a file or a whole text. A collector carries an unfinished line from one run of bytes
 * to the next and starts afresh after each line end. Reading a whole record takes the same path,
 * with a callback that sorts the lines into a RecordRead.
 */
#include "services/record/record_reader.h"

#include "platform/files.h"

namespace record {
namespace {

struct LineCollector {
  // Held by reference, so the callback must outlive the collector.
  const LineTaker& take;
  std::string line;
  bool too_long = false;
  int64_t number = 0;
};

void take_line(LineCollector& collector) {
  ++collector.number;
  const ParsedLine parsed =
      collector.too_long ? ParsedLine{LineKind::damaged, {}, {}} : parse_line(collector.line);
  collector.take(collector.number, parsed);
  collector.line.clear();
  collector.too_long = false;
}

// The bytes may stop inside a line: after "ab\nc", "ab" has been taken and "c" waits for the next
// call.
void take_bytes(LineCollector& collector, std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    // A longer line is damaged.
    if (collector.line.size() + part.size() <= longest_line) {
      collector.line.append(part);
    } else {
      // The part is dropped, which bounds the memory used, but the line still counts once at its
      // line end, so later numbers stay right.
      collector.too_long = true;
    }
    if (end == std::string_view::npos) return;
    take_line(collector);
    bytes.remove_prefix(end + 1);
  }
}

// A last line without its line end counts like any other.
void take_last_line(LineCollector& collector) {
  // An overlong first part leaves `line` empty, hence the second test.
  if (!collector.line.empty() || collector.too_long) take_line(collector);
}

// Keeps every line in `read`.
LineTaker keep_in(RecordRead& read) {
  return [&read](int64_t number, const ParsedLine& parsed) {
    switch (parsed.kind) {
      case LineKind::game:
        read.games.push_back(parsed.game);
        read.game_line_numbers.push_back(number);
        break;
      case LineKind::session:
        read.sessions.push_back(parsed.declaration);
        read.session_line_numbers.push_back(number);
        break;
      case LineKind::newer:
        ++read.newer_lines;
        break;
      case LineKind::damaged:
        ++read.damaged_lines;
        read.damaged_line_numbers.push_back(number);
        break;
      case LineKind::header:
      case LineKind::blank:
        break;
    }
  };
}

}  // namespace

// Lines completed before a read fails have already gone to `take`; the pending one is dropped.
ReadStatus read_record_lines(const std::string& path, const LineTaker& take, std::string& error) {
  LineCollector collector{take, {}, false, 0};
  const platform::FileRead file =
      platform::read_file(path, [&](std::string_view bytes) { take_bytes(collector, bytes); });
  if (file.status == platform::FileReadStatus::missing) return ReadStatus::missing;
  if (file.status == platform::FileReadStatus::unreadable) {
    error = file.error;
    return ReadStatus::unreadable;
  }
  take_last_line(collector);
  return ReadStatus::read;
}

void read_text_lines(std::string_view text, const LineTaker& take) {
  LineCollector collector{take, {}, false, 0};
  take_bytes(collector, text);
  take_last_line(collector);
}

RecordRead read_record(const std::string& path) {
  RecordRead read;
  std::string error;
  const ReadStatus status = read_record_lines(path, keep_in(read), error);
  if (status == ReadStatus::read) return read;
  // A fresh value, so that games kept before a failure are not returned as the record.
  RecordRead failed;
  failed.status = status;
  failed.error = std::move(error);
  return failed;
}

RecordRead read_record_text(std::string_view text) {
  RecordRead read;
  read_text_lines(text, keep_in(read));
  return read;
}

}  // namespace record
