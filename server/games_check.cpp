/*
 * Recomputes what each line of a log copy claims and collects the disagreements instead of
 * stopping at the first. check_games cuts the text into lines and carries the count and the
 * previous hash from row to row in the same GamesChecked that it returns. walk_fault judges a row
 * by itself, and note records what either finds. checked_text then turns the result into the
 * report.
 */
#include "server/games_check.h"

#include "game/walk_outcome.h"
#include "server/game_log.h"
#include "services/clock_random/seeded_draws.h"
#include "services/record/chance_words.h"

namespace server {
namespace {

constexpr size_t most_faults_listed = 20;

// Past 20 faults only the count grows: 25 faults give 20 listed lines and "... and 5 more".
void note(GamesChecked& checked, int64_t line, const std::string& fault) {
  ++checked.fault_count;
  if (checked.faults.size() < most_faults_listed)
    checked.faults.push_back("line " + std::to_string(line) + ": " + fault);
}

// What is wrong with the row's walk, or nothing.
std::string walk_fault(const GameRow& row) {
  if (row.generator != clock_random::seeded_generator_name)
    return "its generator " + row.generator + " is not one this server knows";
  const std::optional<clock_random::WalkSeed> seed = clock_random::parse_seed(row.seed);
  if (!seed) return "its seed is not 64 hexadecimal digits";
  const game::WalkOutcome outcome = game::seeded_walk_outcome(*seed);
  if (outcome.end != row.end || outcome.steps != row.steps)
    return "its seed's walk ends at " + std::to_string(outcome.end) + " in " +
           record::grouped(outcome.steps) + " steps, not " + std::to_string(row.end) + " in " +
           record::grouped(row.steps);
  // A win means that "ended above 0" and "chose up" are both true or both false: end -200 with
  // choice down must be a win.
  if (row.won != ((row.end > 0) == (row.choice == Choice::up)))
    return "its verdict does not follow from its choice and end";
  return {};
}

}  // namespace

GamesChecked check_games(std::string_view text) {
  GamesChecked checked;
  checked.head_hash = first_previous_hash;
  int64_t line_number = 0;
  bool header_seen = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its '\n'. npos + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header_seen) {
      header_seen = true;
      if (line != games_csv_header) note(checked, line_number, "not the header of /games.csv");
      continue;
    }
    const std::optional<GameRow> row = parse_csv_line(line);
    if (!row) {
      note(checked, line_number, "not a row of /games.csv");
      // The count and hash stay as they were, so the next good row is also noted for its number
      // and its hash.
      continue;
    }
    if (row->number != checked.games + 1)
      note(checked, line_number,
           "game " + std::to_string(row->number) + " where game " +
               std::to_string(checked.games + 1) + " should be");
    if (chain_hash(checked.head_hash, *row) != row->hash)
      note(checked, line_number, "its hash is not that of its content after the row before it");
    if (const std::string fault = walk_fault(*row); !fault.empty())
      note(checked, line_number, fault);
    // Goes on from what the row says, not from what was expected, so one gap is not reported for
    // every later row: after game 4, game 6 is noted and an intact game 7 is not.
    checked.games = row->number;
    checked.head_hash = row->hash;
  }
  if (!header_seen) note(checked, 0, "the file is empty");
  return checked;
}

std::string checked_text(const GamesChecked& checked) {
  std::string text;
  for (const std::string& fault : checked.faults) text += fault + "\n";
  if (checked.fault_count > static_cast<int64_t>(checked.faults.size()))
    text += "... and " +
            record::grouped(checked.fault_count - static_cast<int64_t>(checked.faults.size())) +
            " more.\n";
  text += record::counted(checked.games, "game", "games") + " checked";
  if (checked.fault_count == 0)
    return text + ": every row's hash and walk follow. Head hash: " + checked.head_hash + "\n";
  return text + "; " + record::counted(checked.fault_count, "fault", "faults") + ".\n";
}

}  // namespace server
