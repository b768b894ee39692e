/*
 * Checks a whole record and prints what fails in it. verify_record reads the record, has
 * replay_share run over the replayable games through replay_in_jobs, works out the seeded games
 * from their seeds, and adds the findings of the record's own checks. All of these are brought to
 * line numbers and sorted together before printing, and the summary counts follow.
 */
#include "program/verify_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/replay.h"
#include "platform/headless/headless.h"
#include "program/record_choice.h"
#include "program/replay_command.h"
#include "program/replay_jobs.h"
#include "program/seeded_check.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/chance_words.h"
#include "services/record/record.h"
#include "services/record/record_checks.h"
#include "services/record/record_reader.h"

namespace program {
namespace {

// How the replay of game `number` went against its line.
std::string mismatch_text(int64_t number, const record::GameLine& line,
                          const game::ReplayedWalk& replayed) {
  std::string text = "game " + record::grouped(number) + " (" + record::time_text(line.time) +
                     "): recorded " + record::direction_text(line.chosen) + ", end " +
                     std::to_string(line.end) + ", " + record::verdict_text(line.won) + " in " +
                     record::grouped(line.steps) + " steps; ";
  // The order matters: end and steps are told as a result only once the earlier cases are ruled
  // out. An end of 0 marks a replay that had not ended within the line's steps.
  if (replayed.reach != game::Reach::within) return text + beyond_reach_text(line, replayed.reach);
  if (!replayed.replayed) return text + "its replay data could come from no walk";
  if (replayed.end == 0)
    return text + "the replay goes on past " + record::grouped(line.steps) + " steps";
  return text + "the replay ends " + std::to_string(replayed.end) + ", " +
         record::verdict_text(replayed.won) + " in " + record::grouped(replayed.steps) + " steps";
}

// Replays every `jobs`th game from game `job` on the headless backend.
std::vector<Mismatch> replay_share(const std::vector<record::GameLine>& games, size_t job,
                                   size_t jobs, GameReplayed game_replayed) {
  // A share runs in a worker process of its own, so it sets up the backend and the services
  // itself, before its first replay.
  platform::headless::install();
  lifecycle::reset_services();
  game::begin_unseen_replays();
  std::vector<Mismatch> mismatches;
  // The stride splits the record without overlap: with 3 jobs, job 1 takes indexes 1, 4, 7 and so
  // on. It runs over all games, so shares can differ in how many replayable ones they hold.
  for (size_t i = job; i < games.size(); i += jobs) {
    const record::GameLine& line = games[i];
    if (!line.clock.replayable) continue;
    const game::ReplayedWalk replayed = game::replay_unseen(line);
    // A line quicker than its steps is named by the record's checks already
    // (check_record's bound is the tighter): counted here, listed once.
    if (replayed.reach == game::Reach::too_many_steps)
      mismatches.push_back({i, ""});
    else if (!game::follows(line, replayed))
      mismatches.push_back({i, mismatch_text(static_cast<int64_t>(i) + 1, line, replayed)});
    // Reached whether or not the game followed, but not for skipped games, so the calls add up to
    // the replayable total that the progress line shows.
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
  // With 12 games checked, 2 failures read "2 do not follow"; no such failure but a damaged line
  // reads "12 follow"; neither reads "all follow".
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
  // The sum takes a line to be either replayable or seeded; one that was both would count twice
  // and make the unverifiable count too small.
  const int64_t checked = replayable + seeded;
  const auto unverifiable = static_cast<int64_t>(read->games.size()) - checked;
  std::optional<std::vector<Mismatch>> mismatches =
      replay_in_jobs(read->games, replayable, replay_share);
  // No value means a share was lost, unlike an empty list, so there is no result to sum up.
  if (!mismatches) {
    std::fprintf(stderr, "mind-nudge: a replay failed to finish\n");
    return 1;
  }
  const std::vector<Mismatch> seed_mismatches = check_seeded_games(read->games);
  // Taken before the seeded mismatches are merged into the others, which would count them twice.
  // Mismatches with an empty text count here too, though they are not listed.
  const auto not_following = static_cast<int64_t>(mismatches->size() + seed_mismatches.size());
  // Every line that fails, named by its number, in the file's order.
  record::RecordChecks checks = record::check_record(*read);
  std::vector<record::Finding> findings = checks.findings;
  mismatches->insert(mismatches->end(), seed_mismatches.begin(), seed_mismatches.end());
  // A mismatch holds its game's place among the games, a finding its line in the file;
  // game_line_numbers leads from one to the other.
  for (const Mismatch& mismatch : *mismatches)
    if (!mismatch.text.empty())
      findings.push_back({read->game_line_numbers[mismatch.index], mismatch.text});
  // Stable, so that where one line has several findings, those of the record's checks stay ahead
  // of its mismatch.
  std::stable_sort(
      findings.begin(), findings.end(),
      [](const record::Finding& a, const record::Finding& b) { return a.line < b.line; });
  for (const record::Finding& finding : findings)
    std::printf("line %s: %s\n", record::grouped(finding.line).c_str(), finding.text.c_str());
  std::printf("%s\n", summary_line(checked, not_following, unverifiable, checks).c_str());
  std::printf("The line is what its walk gives; this does not show that the game was played.\n");
  // The exit code rests on the findings, so anything the record's checks list gives 1 even when
  // every game follows.
  return findings.empty() ? 0 : 1;
}

}  // namespace program
