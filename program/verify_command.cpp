#include "program/verify_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/replay.h"
#include "platform/headless/headless.h"
#include "program/replay_jobs.h"
#include "program/seeded_check.h"
#include "program/stats_command.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/chance_words.h"
#include "services/record/record.h"
#include "services/record/record_checks.h"
#include "services/record/record_reader.h"

namespace program {
namespace {

// The record the command line names, read; nullopt after a message on
// standard error when it cannot be.
std::optional<record::RecordRead> read_named_record(const CommandLine& command_line) {
  const record::PlaceFound place = named_record(command_line);
  if (place.path.empty()) {
    std::fprintf(stderr, "mind-nudge: no record to read: %s\n", place.error.c_str());
    return std::nullopt;
  }
  record::RecordRead read = record::read_record(place.path);
  if (read.status == record::ReadStatus::unreadable) {
    std::fprintf(stderr, "mind-nudge: cannot read the record %s: %s\n", place.path.c_str(),
                 read.error.c_str());
    return std::nullopt;
  }
  if (read.status == record::ReadStatus::missing) {
    std::fprintf(stderr, "mind-nudge: there is no record at %s\n", place.path.c_str());
    return std::nullopt;
  }
  return read;
}

// Why no real walk could have done what the line says, for a line beyond a
// walk's reach (game::walk_reach).
std::string beyond_reach_text(const record::GameLine& line, game::Reach reach) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%lld.%03lld",
                static_cast<long long>(line.walk_milliseconds / 1000),
                static_cast<long long>(line.walk_milliseconds % 1000));
  if (reach == game::Reach::too_many_steps)
    return "no walk of " + std::string(seconds) + " s at " + record::grouped(line.pace) +
           " steps a second takes " + record::grouped(line.steps) + " steps";
  return "no walk of " + std::string(seconds) + " s reads its clock afresh " +
         record::grouped(static_cast<int64_t>(line.clock.rereads.size())) + " times";
}

// How the replay of game `number` went against its line.
std::string mismatch_text(int64_t number, const record::GameLine& line,
                          const game::ReplayedWalk& replayed) {
  std::string text = "game " + record::grouped(number) + " (" + record::time_text(line.time) +
                     "): recorded " + record::direction_text(line.chosen) + ", end " +
                     std::to_string(line.end) + ", " + record::verdict_text(line.won) + " in " +
                     record::grouped(line.steps) + " steps; ";
  if (replayed.reach != game::Reach::within) return text + beyond_reach_text(line, replayed.reach);
  if (!replayed.replayed) return text + "its replay data could come from no walk";
  if (replayed.end == 0)
    return text + "the replay goes on past " + record::grouped(line.steps) + " steps";
  return text + "the replay ends " + std::to_string(replayed.end) + ", " +
         record::verdict_text(replayed.won) + " in " + record::grouped(replayed.steps) + " steps";
}

// Why a game cannot be replayed, or nullptr when it can.
const char* unreplayable_reason(const record::GameLine& line) {
  if (line.clock.replayable) return nullptr;
  if (line.source == record::RandomSource::seeded)
    return "its walk was drawn from its seed (--verify checks it from the seed)";
  if (line.pace == 0) return "it was played unpaced";
  if (line.source == record::RandomSource::kernel)
    return "its directions came from the kernel's random bytes";
  return "its line holds no replay data";
}

// Replays every `jobs`th game from game `job` on the headless backend.
std::vector<Mismatch> replay_share(const std::vector<record::GameLine>& games, size_t job,
                                   size_t jobs, GameReplayed game_replayed) {
  platform::headless::install();
  lifecycle::reset_services();
  game::begin_unseen_replays();
  std::vector<Mismatch> mismatches;
  for (size_t i = job; i < games.size(); i += jobs) {
    const record::GameLine& line = games[i];
    if (!line.clock.replayable) continue;
    const game::ReplayedWalk replayed = game::replay_unseen(line);
    if (!game::follows(line, replayed))
      mismatches.push_back({i, mismatch_text(static_cast<int64_t>(i) + 1, line, replayed)});
    game_replayed();
  }
  return mismatches;
}

// "12 games checked, all follow; 3 unverifiable." with what else failed:
// "all follow" only beside no failure at all.
std::string summary_line(int64_t checked, int64_t not_following, int64_t unverifiable,
                         const record::RecordChecks& checks) {
  const int64_t others =
      checks.damaged + checks.repeats + checks.out_of_order + checks.clock_faults;
  std::string summary = record::counted(checked, "game", "games") + " checked, ";
  if (not_following > 0)
    summary +=
        record::grouped(not_following) + (not_following == 1 ? " does" : " do") + " not follow";
  else if (others > 0)
    summary += record::grouped(checked) + (checked == 1 ? " follows" : " follow");
  else
    summary += checked == 1 ? "it follows" : checked == 0 ? "none to follow" : "all follow";
  summary += "; " + record::grouped(unverifiable) + " unverifiable";
  const auto add = [&summary](int64_t count, const char* one, const char* many) {
    if (count > 0) summary += "; " + record::counted(count, one, many);
  };
  add(checks.damaged, "damaged line", "damaged lines");
  add(checks.repeats, "line repeating another", "lines repeating others");
  add(checks.out_of_order, "session game out of order or missing",
      "session games out of order or missing");
  add(checks.clock_faults, "start unlike its line's time", "starts unlike their lines' times");
  return summary + ".";
}

}  // namespace

int verify_record(const CommandLine& command_line) {
  const std::optional<record::RecordRead> read = read_named_record(command_line);
  if (!read) return 1;
  int64_t replayable = 0, seeded = 0;
  for (const record::GameLine& line : read->games) {
    replayable += line.clock.replayable;
    seeded += line.source == record::RandomSource::seeded;
  }
  const int64_t checked = replayable + seeded;
  const auto unverifiable = static_cast<int64_t>(read->games.size()) - checked;
  std::optional<std::vector<Mismatch>> mismatches =
      replay_in_jobs(read->games, replayable, replay_share);
  if (!mismatches) {
    std::fprintf(stderr, "mind-nudge: a replay failed to finish\n");
    return 1;
  }
  const std::vector<Mismatch> seed_mismatches = check_seeded_games(read->games);
  const auto not_following = static_cast<int64_t>(mismatches->size() + seed_mismatches.size());
  // Every line that fails, named by its number, in the file's order.
  record::RecordChecks checks = record::check_record(*read);
  std::vector<record::Finding> findings = checks.findings;
  mismatches->insert(mismatches->end(), seed_mismatches.begin(), seed_mismatches.end());
  for (const Mismatch& mismatch : *mismatches)
    findings.push_back({read->game_line_numbers[mismatch.index], mismatch.text});
  std::stable_sort(
      findings.begin(), findings.end(),
      [](const record::Finding& a, const record::Finding& b) { return a.line < b.line; });
  for (const record::Finding& finding : findings)
    std::printf("line %s: %s\n", record::grouped(finding.line).c_str(), finding.text.c_str());
  std::printf("%s\n", summary_line(checked, not_following, unverifiable, checks).c_str());
  std::printf("The line is what its walk gives; this does not show that the game was played.\n");
  return findings.empty() ? 0 : 1;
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
  return line;
}

}  // namespace program
