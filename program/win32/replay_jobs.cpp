// The replays of --verify on Windows, which forks no processes: one share,
// every game, in this process.
#include "program/replay_jobs.h"

#include "program/verify_progress.h"

namespace program {

std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t replayable, ReplayShare replay_share) {
  begin_progress(replayable);
  std::vector<Mismatch> mismatches = replay_share(games, 0, 1, count_one_replayed);
  end_progress();
  return mismatches;
}

}  // namespace program
