#pragma once
// --verify's replays, shared among worker processes where the system runs
// them: the games that do not follow, in the record's order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/record/record_format.h"

namespace program {

// A game whose replay does not end as its line says: its place in the
// record (from 0) and how.
struct Mismatch {
  size_t index = 0;
  std::string text;
};

// Called by a share after each game it replays.
using GameReplayed = void (*)();

// Replays every `jobs`th game from game `job`, in a worker process of its
// own, calling `game_replayed` after each.
using ReplayShare = std::vector<Mismatch> (*)(const std::vector<record::GameLine>& games,
                                              size_t job, size_t jobs, GameReplayed game_replayed);

// Every share of the `replayable` games replayed; nullopt when one failed.
// The games replayed so far go to show_progress (verify_progress.h).
std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t replayable, ReplayShare replay_share);

}  // namespace program
