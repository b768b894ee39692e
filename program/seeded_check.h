#pragma once
// --verify's check of the games drawn from seeds: each seed's walk worked out
// again, and its end and steps held against the line's.

#include <vector>

#include "program/replay_jobs.h"
#include "services/record/record_format.h"

namespace program {

// The games drawn from seeds whose line is not what their seed's walk gives.
std::vector<Mismatch> check_seeded_games(const std::vector<record::GameLine>& games);

}  // namespace program
