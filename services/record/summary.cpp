/*
 * Builds the text of a record's summary from the lines read back. summary_text settles missing and
 * empty records; for others record_lines groups the games by kind and passes each kind to
 * kind_lines, which writes completed sessions as the result, then abandoned and overfull ones,
 * then practice. games_lines gives the figures of one set of games, taken from the chance
 * functions. Nothing is kept between calls except two chances in undeclared_only_line.
 */
#include "services/record/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "services/record/chance.h"
#include "services/record/chance_words.h"
#include "services/record/game_groups.h"
#include "services/record/repeated_looks.h"

namespace record {
namespace {

struct Tally {
  int64_t games = 0;
  int64_t wins = 0;
};

// The games and wins, of those chosen `only` one way when it is given.
Tally tally_of(const std::vector<Outcome>& games, std::optional<Direction> only = {}) {
  Tally tally;
  for (const Outcome& game : games) {
    if (only && game.chosen != *only) continue;
    ++tally.games;
    tally.wins += game.won;
  }
  return tally;
}

std::string two_decimals(double number) {
  // Without this, a small negative number such as -0.003 would print as "-0.00".
  if (std::abs(number) < 0.005) return "0.00";
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", number);
  return text;
}

// The verdict on `wins` of `games`, its threshold stated.
std::string verdict_line(int64_t wins, int64_t games) {
  const std::string threshold = percentage(unusual_chance) + " or fewer";
  // The chance reaches 1 when no result could lie nearer half, as with 10 of 20, or with 10 or 11
  // of 21. "Guessing ends this far from half" would say nothing there, so this case has its own
  // wording.
  if (chance_as_far_from_half(wins, games) >= 1)
    return "Verdict: within what guessing gives: as near half as " +
           counted(games, "game allows", "games allow") + "; unusual would be " + threshold +
           " of tries ending as far from half.\n";
  // Adding log10 of 2 doubles the one tail to cover both sides, which is right because guessing
  // wins and loses alike. For 14 of 20 the tail of 5.8% is -1.239 as a logarithm; adding 0.301
  // gives -0.938, or 11.5%. The cap at 0 keeps the doubled chance from passing 1, and staying in
  // logarithms keeps chances too small for a double.
  const double log10_far = std::min(0.0, std::log10(2.0) + tail_of(wins, games).log10_chance);
  const std::string far =
      "guessing ends this far from half, above or below, " + how_often(log10_far);
  if (chance_as_far_from_half(wins, games) <= unusual_chance)
    return "Verdict: unusual: " + far + ", within the " + threshold + " that counts as unusual.\n";
  return "Verdict: within what guessing gives: " + far + "; unusual would be " + threshold + ".\n";
}

std::string direction_line(std::string_view label, const Tally& tally, const std::string& indent) {
  if (tally.games == 0) return indent + std::string(label) + ": no games.\n";
  return indent + std::string(label) + ": " + grouped(tally.wins) + " of " + grouped(tally.games) +
         " won; " + chance_sentence(tally.wins, tally.games) + ".\n";
}

std::string games_line(const Tally& tally, const std::string& indent) {
  return indent + "Games: " + grouped(tally.games) + ", won " + grouped(tally.wins) + ", lost " +
         grouped(tally.games - tally.wins) + ".\n";
}

// The figures of a set of games: the hit rate, the chance, the verdict and
// the exploratory lines by direction.
std::string games_lines(const std::vector<Outcome>& games, const std::string& indent) {
  const Tally all = tally_of(games);
  std::string text = games_line(all, indent);
  // The rate below divides by the number of games, so an empty set ends with its counts.
  if (all.games == 0) return text;
  // The interval's width also sets the decimals below. A width of 40 points gives 1 - 1.6, which
  // is raised to the least, 1 decimal; a width of 0.2 points gives 1 + 0.7, rounded up to 2.
  const Interval interval = hit_rate_interval(all.wins, all.games);
  const double rate = static_cast<double>(all.wins) / static_cast<double>(all.games);
  // Enough decimals that a narrow interval of many games still shows its width.
  const int decimals = std::clamp(
      static_cast<int>(std::ceil(1 - std::log10((interval.high - interval.low) * 100))), 1, 6);
  text += indent + "Hit rate: " + percentage(rate, decimals) + " (95% interval " +
          percentage(interval.low, decimals) + " to " + percentage(interval.high, decimals) +
          "), z = " + two_decimals(z_score(all.wins, all.games)) + ".\n";
  // chance_sentence begins with a small letter and has no full stop, so that it fits inside other
  // sentences; standing alone it needs both.
  std::string sentence = chance_sentence(all.wins, all.games);
  sentence[0] = 'S';
  text += indent + sentence + ".\n";
  text += indent + verdict_line(all.wins, all.games);
  // Only the numbers of games each way go into the chance of an unusual look, not the wins, so
  // that figure describes guessing in general and not how this player did.
  const Tally up = tally_of(games, Direction::up), down = tally_of(games, Direction::down);
  text += indent + "By chosen direction, exploratory only: with three looks at the same games, " +
          "guessing gets an unusual verdict in at least one of them in " +
          percentage(chance_of_an_unusual_look(up.games, down.games)) + " of tries (in one look " +
          percentage(unusual_chance) + " or fewer).\n";
  text += direction_line("Choosing up", up, indent + "  ");
  return text + direction_line("Choosing down", down, indent + "  ");
}

std::string sessions_word(int64_t count) {
  return counted(count, "session", "sessions");
}

std::string result_lines(const KindGames& kind) {
  std::vector<double> zs;
  for (const SessionGames& session : kind.sessions)
    if (session.state == SessionState::completed)
      zs.push_back(z_score(tally_of(session.games).wins, std::ssize(session.games)));
  // A kind without a completed session has no result to report, and the check keeps the division
  // below from having a zero count.
  if (zs.empty()) return "";
  const std::vector<Outcome> games = session_games(kind, SessionState::completed);
  std::string text =
      "  The result: " + sessions_word(std::ssize(zs)) + " declared and completed:\n";
  text += games_lines(games, "    ");
  double sum = 0;
  for (double z : zs) sum += z;
  // Under guessing each z-score has a spread of 1, so the sum of n independent ones has a spread
  // of the square root of n; dividing by it brings the spread back to 1. Scores of 1 and 2 give 3
  // / 1.414 = 2.12. Each session weighs the same, however many games it holds.
  const double stouffer = sum / std::sqrt(static_cast<double>(zs.size()));
  text += "    Stouffer Z across the " + sessions_word(std::ssize(zs)) + ": " +
          two_decimals(stouffer) + "; guessing gives one this far from 0, above or below, " +
          how_often(log10_chance_of_normal_as_far(stouffer)) + ".\n";
  return text;
}

std::string unfinished_lines(const KindGames& kind, SessionState state) {
  int64_t count = 0, declared = 0;
  for (const SessionGames& session : kind.sessions) {
    if (session.state != state) continue;
    ++count;
    // Declared lengths are summed apart from the games played. Two sessions of 20 abandoned after
    // 5 and 7 games read as "2 sessions abandoned, 12 of 40 declared games played".
    declared += session.declared;
  }
  if (count == 0) return "";
  const std::vector<Outcome> games = session_games(kind, state);
  const std::string played = grouped(std::ssize(games));
  std::string text =
      "  " + sessions_word(count) +
      (state == SessionState::abandoned
           ? " abandoned, " + played + " of " +
                 counted(declared, "declared game", "declared games") + " played"
           : " with more games than declared (" + played + " for " + grouped(declared) + ")") +
      ", not part of the result:\n";
  text += games_line(tally_of(games), "    ");
  // Giving up a session that goes badly keeps its losses out of the result, so the lines below
  // show the figures with those games put back. Overfull sessions get no such line, and neither do
  // sessions abandoned before their first game.
  if (state != SessionState::abandoned || games.empty()) return text;
  std::vector<Outcome> with = session_games(kind, SessionState::completed);
  with.insert(with.end(), games.begin(), games.end());
  const Tally all = tally_of(with);
  std::string sentence = chance_sentence(all.wins, all.games);
  return text + "    With them the declared sessions hold " + counted(all.games, "game", "games") +
         ", " + grouped(all.wins) + " won: " + sentence + ".\n";
}

std::string kind_lines(const KindGames& kind) {
  std::string text = kind_name(kind.kind) + ":\n";
  text += result_lines(kind);
  text += unfinished_lines(kind, SessionState::abandoned);
  text += unfinished_lines(kind, SessionState::overfull);
  if (!kind.practice.empty()) {
    text += "  Practice (undeclared play), not part of any result:\n";
    text += games_lines(kind.practice, "    ");
  }
  return text;
}

// Why a record of undeclared play alone proves nothing yet. Its figures are
// the same for every record: worked out once.
std::string undeclared_only_line() {
  const double share = unusual_chance;
  // A static keeps the value of the first call, so share has to be the same on every call: with a
  // varying share, the text would pair the new percentage with the old chances.
  static const double within_100 = chance_of_small_upper_tail(100, share);
  static const double within_1000 = chance_of_small_upper_tail(1000, share);
  return "The results come only from undeclared play: someone only guessing who checks after "
         "every game and stops when ahead sees " +
         percentage(share) + " or fewer at some point in " + percentage(within_100) +
         " of tries within 100 games, " + percentage(within_1000) +
         " within 1,000. A session declared before its first game (--session=N) and played to its "
         "end gives a result.\n";
}

// The games at the end of the record with the same verdict as the last one.
std::string current_run(const std::vector<GameLine>& games) {
  // Needs at least one game, since back() on an empty vector is undefined; record_lines checks
  // this before calling. The run goes by file order across kinds and sessions: a loss followed by
  // two wins at the end gives 2.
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

std::string record_lines(const RecordRead& read) {
  const std::vector<KindGames> kinds = group_games(read);
  std::string text;
  if (kinds.size() > 1)
    text += "It holds " + std::to_string(kinds.size()) +
            " kinds of games, each reported apart: they are never pooled.\n";
  bool any_result = false, any_practice = false;
  for (const KindGames& kind : kinds) {
    text += kind_lines(kind);
    any_practice = any_practice || !kind.practice.empty();
    for (const SessionGames& session : kind.sessions)
      any_result = any_result || session.state == SessionState::completed;
  }
  // This looks at the record as a whole, so it waits until the loop has seen every kind: one
  // completed session of one kind is enough to leave the warning out.
  if (any_practice && !any_result) text += undeclared_only_line();
  // A record can hold a declared session and no games yet, and then there is no run to report.
  if (!read.games.empty()) text += current_run(read.games);
  return text;
}

}  // namespace

std::string chance_sentence(int64_t wins, int64_t games) {
  const Tail tail = tail_of(wins, games);
  return "someone only guessing wins " + std::string(tail.above ? "at least " : "at most ") +
         grouped(wins) + " of " + grouped(games) + " " + how_often(tail.log10_chance);
}

std::string summary_text(const RecordRead& read, const std::string& path) {
  if (read.status == ReadStatus::missing)
    return "There is no record at " + path + " yet: it begins with the first finished game.\n";
  std::string text = "The record " + path + ":\n";
  if (read.games.empty() && read.sessions.empty()) {
    // The two counts are added before the comparison, so this asks whether any line was skipped. A
    // file with only 2 damaged lines is said to hold no games that can be read, and skipped_lines
    // then gives the number.
    text += read.damaged_lines + read.newer_lines > 0 ? "It holds no games that can be read.\n"
                                                      : "It holds no games yet.\n";
  } else {
    text += record_lines(read);
  }
  return text + skipped_lines(read);
}

}  // namespace record
