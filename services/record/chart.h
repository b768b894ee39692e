#pragma once
// The chart of a record (chart_drawing.h) written as a PNG file.

#include <string>

#include "services/record/record_tally.h"

namespace record {

// Writes the chart of the record's games (at least one) to `path`, replacing
// any file there; returns why it could not, or an empty text.
std::string write_chart(const RecordTally& tally, const std::string& path);

}  // namespace record
