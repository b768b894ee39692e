#pragma once
// What --verify can show of a record beyond each walk's replay: the lines
// this program cannot have written (damaged, repeating another game, a place
// of a session taken twice, a session declared again, a game unlike its
// session), a paced game whose start tick is not its line's time, a
// session's games out of order or missing, and a session game that does not
// start with the generator's byte that the game before it left. A local file
// can always be rewritten whole; these catch the edits that leave a trace.

#include <cstdint>
#include <string>
#include <vector>

#include "services/record/record_reader.h"

namespace record {

// A line that fails a check: its number in the file, and why.
struct Finding {
  int64_t line = 0;
  std::string text;
};

struct RecordChecks {
  std::vector<Finding> findings;  // in the file's order
  int64_t damaged = 0;            // lines not counted (record_tally.h's faults among them)
  int64_t repeats = 0;            // games repeating another game's line, seed or start
  int64_t out_of_order = 0;       // session games out of order, missing or not carried on
  int64_t clock_faults = 0;       // paced games whose start is not their line's time
};

RecordChecks check_record(const RecordRead& read);

// The time of day, in seconds, when a paced walk started: its start tick
// and phase at `pace`.
double start_seconds(const clock_random::WalkClockData& clock, int pace);

}  // namespace record
