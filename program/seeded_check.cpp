/*
 * Checks seeded games without replaying them: the walk is computed from the seed alone and
 * compared with the line's end, steps and verdict. Games from other sources are passed over but
 * still counted in the index, so each mismatch keeps its game's place in the record.
 */
#include "program/seeded_check.h"

#include "game/walk_outcome.h"
#include "services/record/chance_words.h"

namespace program {

std::vector<Mismatch> check_seeded_games(const std::vector<record::GameLine>& games) {
  std::vector<Mismatch> mismatches;
  for (size_t i = 0; i < games.size(); ++i) {
    const record::GameLine& line = games[i];
    if (line.source != record::RandomSource::seeded) continue;
    const game::WalkOutcome outcome = game::seeded_walk_outcome(line.seed);
    // The verdict is worked out afresh: down chosen with an end of 200 gives false == true, a
    // loss.
    const bool won = (line.chosen == record::Direction::up) == (outcome.end == 200);
    if (outcome.end == line.end && outcome.steps == line.steps && won == line.won) continue;
    mismatches.push_back(
        {i, "game " + record::grouped(static_cast<int64_t>(i) + 1) + " (" +
                record::time_text(line.time) + "): recorded " +
                record::direction_text(line.chosen) + ", end " + std::to_string(line.end) + ", " +
                record::verdict_text(line.won) + " in " + record::grouped(line.steps) +
                " steps; its seed's walk ends " + std::to_string(outcome.end) + ", " +
                record::verdict_text(won) + " in " + record::grouped(outcome.steps) + " steps"});
  }
  return mismatches;
}

}  // namespace program
