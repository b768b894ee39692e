// Fuzz target: random bytes as the lines of a record file. Every line is
// taken as a game, a header, a blank, a newer line or a damaged one; a game
// written out again reads back the same; the summary of whatever was read
// never fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/record/record_format.h"
#include "services/record/summary.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

bool same_game(const record::GameLine& a, const record::GameLine& b) {
  return a.time.year == b.time.year && a.time.month == b.time.month && a.time.day == b.time.day &&
         a.time.hour == b.time.hour && a.time.minute == b.time.minute &&
         a.time.second == b.time.second && a.chosen == b.chosen && a.end == b.end &&
         a.won == b.won && a.steps == b.steps && a.walk_milliseconds == b.walk_milliseconds &&
         a.pace == b.pace;
}

void take_line(std::string_view line, record::RecordRead& read) {
  const record::ParsedLine parsed = record::parse_line(line);
  switch (parsed.kind) {
    case record::LineKind::game: {
      const std::string written = record::format_line(parsed.game);
      check(!written.empty() && written.back() == '\n');
      const record::ParsedLine again =
          record::parse_line(std::string_view(written).substr(0, written.size() - 1));
      check(again.kind == record::LineKind::game && same_game(again.game, parsed.game));
      read.games.push_back(parsed.game);
      break;
    }
    case record::LineKind::newer:
      ++read.newer_lines;
      break;
    case record::LineKind::damaged:
      ++read.damaged_lines;
      break;
    case record::LineKind::header:
    case record::LineKind::blank:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  record::RecordRead read;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    take_line(text.substr(start, stop - start), read);
    start = stop + 1;
  }
  check(!record::summary_text(read, "fuzz.csv").empty());
  return 0;
}
