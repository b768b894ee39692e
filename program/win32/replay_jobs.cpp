// The replays of --verify on Windows, which forks no processes: one share,
// every game, in this process.
#include "program/replay_jobs.h"

namespace program {

std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t, ReplayShare replay_share) {
  return replay_share(games, 0, 1);
}

}  // namespace program
