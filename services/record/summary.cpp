/*
 * Turns a finished tally into the text a player reads. summary_text settles the missing and empty
 * cases, then joins the parts in order: first sentence, result, practice, looking after every
 * game, current run and skipped lines. Result and practice both draw on figure_lines and
 * direction_lines, but only result_lines puts a verdict between them. The first sentence and the
 * verdict both ask evidence_is_unusual about the same counts, so they agree.
 */
#include "services/record/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/record/chance.h"
#include "services/record/chance_words.h"
#include "services/record/evidence.h"
#include "services/record/repeated_looks.h"

namespace record {
namespace {

// A figure of this share or less is what the looks below count as small.
constexpr double small_figure = 0.05;

// Numbers that would round to zero are caught first, so that -0.003 gives "0.00" and not "-0.00".
std::string two_decimals(double number) {
  if (std::abs(number) < 0.005) return "0.00";
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", number);
  return text;
}

std::string games_line(int64_t games, int64_t wins, const std::string& indent) {
  return indent + "Games: " + grouped(games) + ", won " + grouped(wins) + ", lost " +
         grouped(games - wins) + ".\n";
}

// Whether `text` ("50.00%") reads as exactly half.
bool reads_as_half(const std::string& text) {
  return text.find_first_not_of("50.%") == std::string::npos;
}

// The hit rate and its interval, with enough decimals that a narrow interval
// of many games still shows its width, and that neither end reads as half
// when it is not.
std::string hit_rate_line(int64_t wins, int64_t games, const std::string& indent) {
  // Needs at least one game, since the rate divides by `games`; figure_lines returns before this
  // for none.
  const Interval interval = hit_rate_interval(wins, games);
  const double rate = static_cast<double>(wins) / static_cast<double>(games);
  // The narrower the interval, the more decimals: a width of 10 percentage points gives 0, raised
  // to 1, while a width of 0.2 points gives 1.7, rounded up to 2.
  int decimals = std::clamp(
      static_cast<int>(std::ceil(1 - std::log10((interval.high - interval.low) * 100))), 1, 6);
  // With one decimal a low end of 0.5004 would print as "50.0%", so a second is added to show
  // "50.04%". The limit of 6 ends the loop for an end still closer to half.
  while (decimals < 6 &&
         ((interval.low > 0.5 && reads_as_half(percentage(interval.low, decimals))) ||
          (interval.high < 0.5 && reads_as_half(percentage(interval.high, decimals)))))
    ++decimals;
  return indent + "Hit rate: " + percentage(rate, decimals) + " (95% interval " +
         percentage(interval.low, decimals) + " to " + percentage(interval.high, decimals) +
         "), z = " + two_decimals(z_score(wins, games)) + ".\n";
}

// The tail in the direction the games went, and the chance of ending as far
// from half either way beside it.
std::string tail_line(int64_t wins, int64_t games, const std::string& indent) {
  // chance_sentence starts in lower case to fit inside other sentences; here it opens one, so its
  // first letter is replaced. The two have to keep the same first word.
  std::string sentence = chance_sentence(wins, games);
  sentence[0] = 'S';
  // A chance of 1 means that no result could be nearer half, as with 10 of 20, or 10 or 11 of 21;
  // a figure for "this far from half" would then say nothing.
  if (chance_as_far_from_half(wins, games) >= 1)
    return indent + sentence + ": as near half as " + counted(games, "game allows", "games allow") +
           ".\n";
  // Guessing is symmetric about half, so both sides together are twice the one tail: 14 of 20 goes
  // from 5.8% to about 11.5%. Adding log10(2) doubles the chance without leaving logarithms, where
  // very small chances survive, and the cap at 0 keeps it from passing 1.
  const double log10_far = std::min(0.0, std::log10(2.0) + tail_of(wins, games).log10_chance);
  return indent + sentence + ", and ends this far from half, above or below, " +
         how_often(log10_far) + ".\n";
}

// The figures that describe a set of games.
std::string figure_lines(int64_t games, int64_t wins, const std::string& indent) {
  std::string text = games_line(games, wins, indent);
  // No games leave no rate, interval or tail to describe, so the count stands alone.
  if (games == 0) return text;
  return text + hit_rate_line(wins, games, indent) + tail_line(wins, games, indent);
}

std::string direction_line(std::string_view label, int64_t wins, int64_t games,
                           const std::string& indent) {
  if (games == 0) return indent + std::string(label) + ": no games.\n";
  return indent + std::string(label) + ": " + grouped(wins) + " of " + grouped(games) + " won; " +
         chance_sentence(wins, games) + ".\n";
}

std::string direction_lines(const GameCounts& counts, const std::string& indent) {
  // Only the totals and the up counts are kept, so the down counts are what remains: 14 wins in 20
  // games, 9 of them in 12 chosen up, leave 5 wins in 8 chosen down.
  const int64_t down_games = counts.games - counts.up_games;
  const int64_t down_wins = counts.wins - counts.up_wins;
  const double small = chance_of_a_small_figure(counts.up_games, down_games, small_figure);
  const std::string figures = " three figures (all games, chosen up, chosen down) at " +
                              percentage(small_figure) + " of tries or fewer";
  // The chance of a small figure comes before the figures, so that the reader knows how often
  // three looks turn one up by luck. It is 0 when no result is rare enough: four games all won
  // still happen in 1 of 16 tries, 6.25%, which is over the 5% limit, while five give 1 of 32.
  std::string text = indent + "By chosen direction, exploratory only: guessing " +
                     (small > 0 ? "shows at least one of these" + figures + " in " +
                                      percentage(small) + " of tries.\n"
                                : "never shows any of these" + figures + " with so few games.\n");
  text += direction_line("Choosing up", counts.up_wins, counts.up_games, indent + "  ");
  return text + direction_line("Choosing down", down_wins, down_games, indent + "  ");
}

// Rests on log_evidence alone; the tail figures printed above it play no part in the choice
// between the two wordings.
std::string verdict_line(int64_t wins, int64_t games, const std::string& indent) {
  const double log_value = log_evidence(wins, games);
  const std::string evidence = evidence_text(log_value);
  const std::string threshold = grouped(static_cast<int64_t>(unusual_evidence));
  std::string text = indent;
  if (evidence_is_unusual(wins, games)) {
    // Doubling the wins compares them with half in whole numbers, so an odd count needs no
    // rounding: 7 of 13 is above, as 14 is over 13.
    text += std::string("Verdict: unusual, ") + (2 * wins > games ? "above" : "below") +
            " half: the evidence against guessing is " + evidence + ", past the " + threshold +
            " from which it counts as unusual.";
  } else {
    text += "Verdict: not unusual: the evidence against guessing is " + evidence +
            "; it counts as unusual from " + threshold + ".";
  }
  // "1 in 20" is fixed wording while the threshold comes from unusual_evidence, so a change to
  // that constant needs a change here and in looking_line too.
  return text + " Someone only guessing reaches " + threshold +
         " at some point in at most 1 in 20 tries, however often they look and whenever they "
         "stop. The verdict comes from this evidence alone; the figures above describe the "
         "games.\n";
}

// Counts of zero are left out and the rest joined by "; ", as in "3 sessions: 2 complete; 1 given
// up or still in play, with 5 games unplayed". With nothing to add, the colon goes too.
std::string sessions_part(const RecordTally& tally) {
  std::string text = counted(tally.sessions, "session", "sessions");
  std::string parts;
  const auto add = [&parts](const std::string& part) {
    parts += (parts.empty() ? "" : "; ") + part;
  };
  if (tally.sessions_completed > 0) add(grouped(tally.sessions_completed) + " complete");
  if (tally.sessions_unfinished > 0)
    add(grouped(tally.sessions_unfinished) + " given up or still in play, with " +
        counted(tally.games_unplayed, "game", "games") + " unplayed");
  if (tally.sessions_undeclared > 0)
    add(grouped(tally.sessions_undeclared) + (tally.sessions_undeclared == 1
                                                  ? " known only from its games"
                                                  : " known only from their games"));
  return parts.empty() ? text : text + ": " + parts;
}

std::string result_part(const RecordTally& tally) {
  const GroupTally& result = tally.result;
  std::string text = "The result: every game of your declared sessions, at any pace (" +
                     sessions_part(tally) + "):\n";
  // Sessions can be declared with no game played yet; the heading still tells of them.
  if (result.games == 0) return text + "  No game of them played yet.\n";
  return text + result_lines(counts_of(result), "  ");
}

// Calls figure_lines and direction_lines itself, because result_lines would add a verdict, which
// practice must not have.
std::string practice_part(const RecordTally& tally) {
  if (tally.practice.empty()) return "";
  std::string text =
      "Practice, described only: no verdict, since a practice game's line is written after its "
      "walk, which the clock can steer and a stop or a hold can cut off or start again.\n";
  if (tally.practice.size() > 1)
    text += "  It holds " + std::to_string(tally.practice.size()) +
            " kinds of games, each described apart: they are never pooled.\n";
  for (const KindTally& kind : tally.practice) {
    text += "  " + kind_name(kind.kind) + ":\n";
    const GameCounts counts = counts_of(kind.games);
    text += figure_lines(counts.games, counts.wins, "    ");
    // figure_lines copes with no games by itself, but the direction lines would only repeat that
    // there are none.
    if (counts.games > 0) text += direction_lines(counts, "    ");
    if (kind.session_games > 0)
      text += "    " + counted(kind.session_games, "game", "games") +
              " of them from sessions of an earlier version, whose lines were written after "
              "their walks.\n";
  }
  return text;
}

// What looking after every game does to the tail figures (not to the
// verdict). Its figures are the same for every record: worked out once.
std::string looking_line() {
  // Worked out on the first call and kept for later ones. The 100 and 1000 are written out again
  // in the sentence below and have to match it.
  static const double within_100 = chance_of_small_upper_tail(100, small_figure);
  static const double within_1000 = chance_of_small_upper_tail(1000, small_figure);
  return "Looking after every game: someone only guessing sees \"wins at least ... in " +
         percentage(small_figure) + " of tries\" or less at some point in " +
         percentage(within_100) + " of tries within 100 games, " + percentage(within_1000) +
         " within 1,000; the verdict's evidence reaches 20 in at most 1 in 20 however long they "
         "play.\n";
}

// The cases run from most to least known: a result with games, then sessions declared but
// unplayed, then practice alone. The kinds of practice are added up here for their number only,
// not for a rate.
std::string first_line(const RecordTally& tally) {
  if (tally.result.games > 0)
    return plain_result_line("In your declared sessions you won", tally.result.wins,
                             tally.result.games);
  if (tally.sessions > 0)
    return "You declared " + counted(tally.sessions, "session", "sessions") +
           " but played none of its games yet: there is no result.\n";
  int64_t practice = 0;
  for (const KindTally& kind : tally.practice) practice += kind.games.games;
  return "You have declared no session, so there is no result: your " +
         counted(practice, "game is", "games are") + " practice (--session=N declares one).\n";
}

// A negative last_group means the last game belonged to the result; otherwise it is an index into
// `practice`. It speaks of a last game, so summary_text calls it only when some game was counted.
std::string current_run(const RecordTally& tally) {
  const bool result = tally.last_group < 0;
  const GroupTally& group =
      result ? tally.result : tally.practice[static_cast<size_t>(tally.last_group)].games;
  const std::string where =
      result
          ? "in your declared sessions"
          : "in practice, " + kind_name(tally.practice[static_cast<size_t>(tally.last_group)].kind);
  std::string text =
      "Current run " + where + ": " +
      (group.last_won ? counted(group.run, "win", "wins") : counted(group.run, "loss", "losses"));
  return text + (group.run > 1 ? " in a row.\n" : ".\n");
}

std::string not_counted_lines(const NotCounted& lines) {
  std::string text;
  if (const int64_t damaged = lines.damaged(); damaged > 0) {
    text += counted(damaged, "damaged line", "damaged lines") + " skipped";
    // The reasons are listed only if some damaged line was readable but did not fit its session.
    // Three damaged lines, two of them unreadable, give "2 not as this program writes its lines"
    // and one other reason; if all three are unreadable, the bare count is enough.
    if (damaged > lines.unreadable) {
      std::string parts;
      const auto add = [&parts](int64_t count, const char* what) {
        if (count > 0) parts += (parts.empty() ? "" : ", ") + grouped(count) + " " + what;
      };
      add(lines.unreadable, "not as this program writes its lines");
      add(lines.declared_again, "declaring a session again");
      add(lines.place_taken, "in a place of its session taken already");
      add(lines.unlike_session, "unlike its session (another pace, source or length)");
      text += ": " + parts;
    }
    text += ".\n";
  }
  // Lines from a newer version are counted apart, as they are not damaged.
  if (lines.newer > 0)
    text +=
        counted(lines.newer, "line", "lines") + " from a newer version of Mind-Nudge skipped.\n";
  return text;
}

}  // namespace

GameCounts counts_of(const GroupTally& group) {
  // Filled by position, and all four are the same type, so a changed order of fields in GameCounts
  // would compile and mix them up.
  return {group.games, group.wins, group.up_games, group.up_wins};
}

std::string chance_sentence(int64_t wins, int64_t games) {
  const Tail tail = tail_of(wins, games);
  // The tail says which side of half it covers, and the wording follows it. No capital or full
  // stop is given: callers place the sentence inside their own.
  return "someone only guessing wins " + std::string(tail.above ? "at least " : "at most ") +
         grouped(wins) + " of " + grouped(games) + " " + how_often(tail.log10_chance);
}

std::string plain_result_line(std::string_view who_won, int64_t wins, int64_t games) {
  std::string text = std::string(who_won) + " " + grouped(wins) + " of " + grouped(games);
  if (!evidence_is_unusual(wins, games))
    return text + "; that is not unusual for someone only guessing.\n";
  return text + "; that is unusual for someone only guessing: far " +
         (2 * wins > games ? "above" : "below") + " half.\n";
}

std::string result_lines(const GameCounts& counts, const std::string& indent) {
  std::string text = figure_lines(counts.games, counts.wins, indent);
  // Stops before the verdict and the directions, which have nothing to weigh without games.
  if (counts.games == 0) return text;
  text += verdict_line(counts.wins, counts.games, indent);
  return text + direction_lines(counts, indent);
}

std::string summary_text(const RecordTally& tally, const std::string& path) {
  if (tally.status == ReadStatus::missing)
    return "There is no record at " + path + " yet: it begins with the first finished game.\n";
  std::string text = "The record " + path + ":\n";
  // A declaration alone is enough to go on, so that a declared but unplayed session is still
  // reported. If both are zero, skipped lines decide between "can be read" and "yet".
  if (tally.games_counted == 0 && tally.declarations == 0) {
    text += tally.not_counted.damaged() + tally.not_counted.newer > 0
                ? "It holds no games that can be read.\n"
                : "It holds no games yet.\n";
    return text + not_counted_lines(tally.not_counted);
  }
  text += first_line(tally);
  if (tally.sessions > 0) text += result_part(tally);
  text += practice_part(tally);
  // Both need a counted game: current_run to have a last one, and looking_line because its costly
  // figures would be beside the point without any.
  if (tally.games_counted > 0) text += looking_line() + current_run(tally);
  return text + not_counted_lines(tally.not_counted);
}

}  // namespace record
