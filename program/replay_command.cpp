/*
 * Picks one game out of the record for replay and puts each refusal into words. game_to_replay
 * reads the record, finds the game by its number, then asks whether its line can be replayed and
 * whether a walk could reach what it says. The first test that fails prints its reason on standard
 * error and gives nullopt.
 */
#include "program/replay_command.h"

#include <cstdio>

#include "program/record_choice.h"
#include "services/record/chance_words.h"
#include "services/record/record.h"

namespace program {
namespace {

// Why a game cannot be replayed, or nullptr when it can.
const char* unreplayable_reason(const record::GameLine& line) {
  if (line.clock.replayable) return nullptr;
  // The order decides which reason is told: a seeded game that was also unpaced gets the seed's
  // reason, which points to --verify.
  if (line.source == record::RandomSource::seeded)
    return "its walk was drawn from its seed (--verify checks it from the seed)";
  if (line.pace == 0) return "it was played unpaced";
  if (line.source == record::RandomSource::kernel)
    return "its directions came from the kernel's random bytes";
  return "its line holds no replay data";
}

}  // namespace

std::string beyond_reach_text(const record::GameLine& line, game::Reach reach) {
  char seconds[32];
  // The remainder is padded to three digits: 12045 ms becomes 12.045, and 12.45 would be wrong.
  std::snprintf(seconds, sizeof seconds, "%lld.%03lld",
                static_cast<long long>(line.walk_milliseconds / 1000),
                static_cast<long long>(line.walk_milliseconds % 1000));
  if (reach == game::Reach::too_many_steps)
    return "no walk of " + std::string(seconds) + " s at " + record::grouped(line.pace) +
           " steps a second takes " + record::grouped(line.steps) + " steps";
  // Every reach but too_many_steps lands here, so a caller must rule out Reach::within first.
  return "no walk of " + std::string(seconds) + " s reads its clock afresh " +
         record::grouped(static_cast<int64_t>(line.clock.rereads.size())) + " times";
}

std::optional<record::GameLine> game_to_replay(const CommandLine& command_line) {
  const std::optional<record::RecordRead> read = read_named_record(command_line);
  if (!read) return std::nullopt;
  const int64_t number = command_line.replay_game;
  const auto games = static_cast<int64_t>(read->games.size());
  if (number > games) {
    std::fprintf(stderr, "mind-nudge: there is no game %s: the record holds %s\n",
                 record::grouped(number).c_str(),
                 games == 1 ? "1 game" : (record::grouped(games) + " games").c_str());
    return std::nullopt;
  }
  // Games are numbered from 1, so game 12 is at index 11.
  const record::GameLine& line = read->games[static_cast<size_t>(number - 1)];
  if (const char* reason = unreplayable_reason(line)) {
    std::fprintf(stderr, "mind-nudge: game %s cannot be replayed: %s\n",
                 record::grouped(number).c_str(), reason);
    return std::nullopt;
  }
  if (const game::Reach reach = game::walk_reach(line); reach != game::Reach::within) {
    std::fprintf(stderr, "mind-nudge: game %s cannot be replayed: %s\n",
                 record::grouped(number).c_str(), beyond_reach_text(line, reach).c_str());
    return std::nullopt;
  }
  // The reference points into the record read above, which ends with this call; the optional
  // returned holds a copy.
  return line;
}

}  // namespace program
