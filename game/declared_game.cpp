/*
 * Settles a declared game's result before its walk is shown. start_declared_game gets a line from
 * the record, has the keeper seed and keep it, and only then begins the seeded walk;
 * end_declared_game ends that walk afterwards. Without a line or a seed, no seeded walk begins.
 */
#include "game/declared_game.h"

#include <cstdio>

#include "game/walk_outcome.h"
#include "platform/platform.h"
#include "services/clock_random/random_source.h"
#include "services/record/record.h"

namespace game {
namespace {

DeclaredGameKeeper keeper = keep_in_local_record;

}  // namespace

void set_declared_game_keeper(DeclaredGameKeeper new_keeper) {
  keeper = new_keeper;
}

std::optional<clock_random::WalkSeed> keep_in_local_record(record::GameLine& line) {
  clock_random::WalkSeed seed;
  if (!platform::random_bytes(seed.bytes.data(), seed.bytes.size())) {
    std::fputs("mind-nudge: the machine's random source gives no bytes: this game is practice\n",
               stderr);
    return std::nullopt;
  }
  if (!complete_line(line, seed)) return std::nullopt;
  record::keep_line(record::format_line(line));
  return seed;
}

bool complete_line(record::GameLine& line, const clock_random::WalkSeed& seed) {
  const WalkOutcome outcome = seeded_walk_outcome(seed);
  // Leaves before any field is written, so a refused line stays as it came.
  if (outcome.end == 0) return false;
  line.seed = seed;
  line.end = outcome.end;
  line.steps = outcome.steps;
  // Down chosen with end -200 compares false with false, which is a win.
  line.won = (line.chosen == record::Direction::up) == (outcome.end > 0);
  // 1500 steps at pace 60 give 25000; the test keeps pace 0 from dividing.
  line.walk_milliseconds = line.pace == 0 ? 0 : outcome.steps * 1000 / line.pace;
  return true;
}

bool start_declared_game(record::Direction chosen) {
  std::optional<record::GameLine> line = record::declared_game_line(chosen);
  if (!line) return false;
  const std::optional<clock_random::WalkSeed> seed = keeper(*line);
  if (!seed) return false;
  record::declared_game_kept(*line);
  clock_random::begin_seeded_walk(*seed);
  return true;
}

void end_declared_game() {
  clock_random::end_seeded_walk();
}

}  // namespace game
