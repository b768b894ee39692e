#pragma once
// The summary of a record that --stats prints: the games, the wins and how
// often chance alone does as well, in all, by chosen direction, and the
// current run.

#include <cstdint>
#include <string>

#include "services/record/record_reader.h"

namespace record {

// "14 wins in 20 games: chance alone does this well 5.8% of the time."
std::string chance_sentence(int64_t wins, int64_t games);

// The whole summary of the record read from `path`, line by line.
std::string summary_text(const RecordRead& read, const std::string& path);

}  // namespace record
