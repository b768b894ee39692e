// Fuzz target: random bytes as the lines of a record file. Every line is
// taken as a game, a session's declaration, a header, a blank, a newer line or
// a damaged one; a game or a declaration written out again reads back the
// same; the summary of whatever was read never fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "services/record/record_format.h"
#include "services/record/record_tally.h"
#include "services/record/summary.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, and unlike assert it still works when
// NDEBUG is defined.
void check(bool holds) {
  if (!holds) std::abort();
}

bool same_time(const record::LocalTime& a, const record::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

// Order counts: the rereads are compared place by place. The sizes go first, since the loop
// indexes b by a's length.
bool same_rereads(const std::vector<record::ClockReread>& a,
                  const std::vector<record::ClockReread>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].step != b[i].step || a[i].read.tick != b[i].read.tick ||
        a[i].read.phase != b[i].read.phase)
      return false;
  return true;
}

// Compared field by field, so a field added to GameLine must be added here too, or its loss in
// writing out goes unnoticed.
bool same_game(const record::GameLine& a, const record::GameLine& b) {
  return same_time(a.time, b.time) && a.chosen == b.chosen && a.end == b.end && a.won == b.won &&
         a.steps == b.steps && a.walk_milliseconds == b.walk_milliseconds && a.pace == b.pace &&
         a.source == b.source && a.session_id == b.session_id &&
         a.session_length == b.session_length && a.session_game == b.session_game &&
         a.clock.replayable == b.clock.replayable && a.clock.start.tick == b.clock.start.tick &&
         a.clock.start.phase == b.clock.start.phase && a.clock.seed_low == b.clock.seed_low &&
         same_rereads(a.clock.rereads, b.clock.rereads) && a.seed == b.seed;
}

bool same_declaration(const record::SessionDeclaration& a, const record::SessionDeclaration& b) {
  return same_time(a.time, b.time) && a.session_id == b.session_id &&
         a.session_length == b.session_length && a.pace == b.pace && a.source == b.source;
}

// The line written out again, without its line end, parsed.
template <typename Line>
record::ParsedLine parsed_again(const Line& line) {
  const std::string written = record::format_line(line);
  // The emptiness test comes first because back() on an empty string is undefined. The length
  // limit is checked with the line end counted in.
  check(!written.empty() && written.back() == '\n' && written.size() <= record::longest_line);
  return record::parse_line(std::string_view(written).substr(0, written.size() - 1));
}

void take_line(std::string_view line, record::RecordTally& tally) {
  const record::ParsedLine parsed = record::parse_line(line);
  record::take_line(tally, parsed);
  switch (parsed.kind) {
    case record::LineKind::game: {
      const record::ParsedLine again = parsed_again(parsed.game);
      check(again.kind == record::LineKind::game && same_game(again.game, parsed.game));
      break;
    }
    case record::LineKind::session: {
      const record::ParsedLine again = parsed_again(parsed.declaration);
      check(again.kind == record::LineKind::session &&
            same_declaration(again.declaration, parsed.declaration));
      break;
    }
    // These kinds are only tallied, with no round trip. Naming them instead of using a default
    // lets the compiler warn when a new kind is added.
    case record::LineKind::newer:
    case record::LineKind::damaged:
    case record::LineKind::header:
    case record::LineKind::blank:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A fresh tally for each input, so a failure depends on that input alone.
  record::RecordTally tally;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // The last line may lack its line end and then runs to the end of the text. For "a\n\nb" the
    // lines are "a", an empty one and "b"; start then becomes 5, past the size of 4, and the loop
    // ends. A final line end adds no extra blank line.
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    take_line(text.substr(start, stop - start), tally);
    start = stop + 1;
  }
  record::finish_tally(tally);
  // This holds for empty input too, where the loop takes no line at all.
  check(!record::summary_text(tally, "fuzz.csv").empty());
  return 0;
}
