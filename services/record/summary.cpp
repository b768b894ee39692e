#include "services/record/summary.h"

#include <cmath>
#include <cstdio>

#include "services/record/chance.h"

namespace record {
namespace {

// Below this the chance is told as "once in about N".
constexpr double smallest_percentage = 0.001;

// A share as a percentage with one decimal: "5.8%".
std::string percentage(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

std::string counted(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A whole number with thousands separators: 1,000,000.
std::string grouped(int64_t number) {
  std::string digits = std::to_string(number);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

// The number rounded to two significant digits.
int64_t two_digits(double number) {
  const double scale = std::pow(10.0, std::floor(std::log10(number)) - 1.0);
  return static_cast<int64_t>(std::llround(number / scale) * scale);
}

std::string how_often(double chance, int64_t games) {
  if (chance >= 1.0) return "100% of the time";
  if (chance >= smallest_percentage) return percentage(chance) + " of the time";
  return "only once in about " + grouped(two_digits(1.0 / chance)) + " sets of " +
         counted(games, "game", "games");
}

struct Tally {
  int64_t games = 0;
  int64_t wins = 0;
};

void add(Tally& tally, bool won) {
  ++tally.games;
  if (won) ++tally.wins;
}

std::string direction_line(std::string_view label, const Tally& tally) {
  if (tally.games == 0) return std::string(label) + ": no games.\n";
  return std::string(label) + ": " + chance_sentence(tally.wins, tally.games) + "\n";
}

// The games at the end of the record with the same verdict as the last one.
std::string current_run(const std::vector<GameLine>& games) {
  const bool won = games.back().won;
  int64_t run = 0;
  for (auto game = games.rbegin(); game != games.rend() && game->won == won; ++game) ++run;
  std::string text =
      "Current run: " + (won ? counted(run, "win", "wins") : counted(run, "loss", "losses"));
  return text + (run > 1 ? " in a row.\n" : ".\n");
}

std::string skipped_lines(const RecordRead& read) {
  std::string text;
  if (read.damaged_lines > 0)
    text += counted(read.damaged_lines, "damaged line", "damaged lines") + " skipped.\n";
  if (read.newer_lines > 0)
    text += counted(read.newer_lines, "line", "lines") +
            " from a newer version of Mind-Nudge skipped.\n";
  return text;
}

std::string games_text(const std::vector<GameLine>& games) {
  Tally all, up, down;
  for (const GameLine& game : games) {
    add(all, game.won);
    add(game.chosen == Direction::up ? up : down, game.won);
  }
  const double share = static_cast<double>(all.wins) / static_cast<double>(all.games);
  std::string text = "Games: " + std::to_string(all.games) + ", won " + std::to_string(all.wins) +
                     " (" + percentage(share) + "), lost " + std::to_string(all.games - all.wins) +
                     ".\n";
  text += chance_sentence(all.wins, all.games) + "\n";
  text += direction_line("Choosing up", up);
  text += direction_line("Choosing down", down);
  return text + current_run(games);
}

}  // namespace

std::string chance_sentence(int64_t wins, int64_t games) {
  return counted(wins, "win", "wins") + " in " + counted(games, "game", "games") +
         ": chance alone does this well " + how_often(chance_of_at_least(wins, games), games) + ".";
}

std::string summary_text(const RecordRead& read, const std::string& path) {
  if (read.status == ReadStatus::missing)
    return "There is no record at " + path + " yet: it begins with the first finished game.\n";
  std::string text = "The record " + path + ":\n";
  if (read.games.empty()) {
    text += read.damaged_lines + read.newer_lines > 0 ? "It holds no games that can be read.\n"
                                                      : "It holds no games yet.\n";
  } else {
    text += games_text(read.games);
  }
  return text + skipped_lines(read);
}

}  // namespace record
