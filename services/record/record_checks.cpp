/*
 * Checks each line of a read record against the lines before it and gathers findings and counts.
 * check_record reports the lines the reader found damaged, then merges games and declarations into
 * file order and passes them to one Checker, whose session book and maps hold what earlier lines
 * showed. A session's game goes to the book first; then come the checks for repeats, for the
 * walk's time and for the session's order. A fault from the book or a repeat ends the checks of
 * that line. The findings are sorted by line number at the end.
 */
#include "services/record/record_checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform/pc_timer.h"
#include "services/clock_random/clock_random.h"
#include "services/record/chance_words.h"
#include "services/record/session_book.h"

namespace record {
namespace {

constexpr double seconds_a_day = 86'400;
// The line's time is to the second, read a moment after the walk: a start
// this far from it is not the line's walk.
constexpr double earliest_start = -2.0, latest_start = 1.0;

// The record's games and declarations in the file's order.
struct Line {
  int64_t number;
  // Exactly one of the two pointers is set, and it points into the RecordRead, which must outlive
  // the Line.
  const GameLine* game;
  const SessionDeclaration* declaration;
};

// The line numbers stand in vectors parallel to the games and the declarations, so index i must
// mean the same entry in both.
std::vector<Line> lines_in_order(const RecordRead& read) {
  std::vector<Line> lines;
  for (size_t i = 0; i < read.games.size(); ++i)
    lines.push_back({read.game_line_numbers[i], &read.games[i], nullptr});
  for (size_t i = 0; i < read.sessions.size(); ++i)
    lines.push_back({read.session_line_numbers[i], nullptr, &read.sessions[i]});
  std::sort(lines.begin(), lines.end(),
            [](const Line& a, const Line& b) { return a.number < b.number; });
  return lines;
}

std::string line_word(int64_t number) {
  return "line " + grouped(number);
}

// The remainder is padded to three digits: 61005 gives "61.005 s".
std::string seconds_text(int64_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld s", static_cast<long long>(milliseconds / 1000),
                static_cast<long long>(milliseconds % 1000));
  return text;
}

// Seconds since 1970 of a local date and time, as if it were UTC: enough to
// tell how far apart two lines of one machine are.
int64_t seconds_of(const LocalTime& t) {
  // Counting whole days keeps differences right across midnight and month ends: 00:00:10 on 1
  // March is 20 s after 23:59:50 on the last day of February.
  const std::chrono::sys_days day{std::chrono::year(t.year) / t.month / t.day};
  return day.time_since_epoch().count() * 86'400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Fractions are dropped, not rounded: 3661.9 gives "01:01:01".
std::string clock_text(double seconds) {
  const auto whole = static_cast<int64_t>(std::floor(seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(whole / 3600),
                static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
  return text;
}

const char* fault_text(SessionFault fault) {
  switch (fault) {
    case SessionFault::declared_again:
      return "a second declaration of its session, or one unlike its games";
    case SessionFault::place_taken:
      return "its place in its session is another game's already";
    case SessionFault::unlike_session:
      return "its pace, source or length is not its session's";
    case SessionFault::none:
      break;
  }
  return "";
}

struct Checker {
  RecordChecks checks;
  SessionBook book;
  // The key is the game formatted anew, not the file's text, so a walk time written 7.5 in one
  // line and 7.500 in another does not hide a repeat.
  std::unordered_map<std::string, int64_t> same_line;  // a game's line, first seen
  std::map<std::array<uint8_t, 32>, int64_t> same_seed;
  std::map<std::pair<int64_t, int64_t>, int64_t> same_start;  // tick and phase
  // The last game of each session so far: its place, line and game.
  std::unordered_map<std::string, std::pair<int64_t, const GameLine*>> last_of_session;

  void find(int64_t line, std::string text) { checks.findings.push_back({line, std::move(text)}); }

  // A game whose line, seed or start repeats another's.
  bool repeated(const Line& line) {
    const GameLine& game = *line.game;
    // try_emplace leaves an existing entry alone, so a third copy is reported against the first
    // line too, not the second.
    const auto [first, added] = same_line.try_emplace(format_line(game), line.number);
    if (!added) {
      find(line.number, "the same game's line as " + line_word(first->second));
      return true;
    }
    if (game.source == RandomSource::seeded) {
      const auto [seed, new_seed] = same_seed.try_emplace(game.seed.bytes, line.number);
      if (!new_seed) {
        find(line.number, "the seed of " + line_word(seed->second) + "'s game");
        return true;
      }
    }
    if (game.clock.replayable) {
      const auto [start, new_start] =
          same_start.try_emplace({game.clock.start.tick, game.clock.start.phase}, line.number);
      if (!new_start) {
        find(line.number,
             "its walk starts on the tick and phase of " + line_word(start->second) + "'s");
        return true;
      }
    }
    return false;
  }

  // A paced walk takes at least its steps' time at its pace (a late step
  // starts the pace's count again, never a burst), and starts when its line,
  // less its walk's time, says.
  void check_start(const Line& line) {
    const GameLine& game = *line.game;
    // The pace is tested first because shortest_walk divides by it.
    if (game.pace > 0 && game.walk_milliseconds < shortest_walk(game)) {
      ++checks.clock_faults;
      find(line.number, "its " + grouped(game.steps) + " steps at " + grouped(game.pace) +
                            " a second take " + seconds_text(shortest_walk(game)) +
                            " at least, but its line says " + seconds_text(game.walk_milliseconds));
      // The start check below adds the walk's time, so it would say nothing useful once that time
      // is known to be wrong; the line counts as one clock fault.
      return;
    }
    if (!game.clock.replayable) return;
    const double start = start_seconds(game.clock, game.pace);
    const LocalTime& t = game.time;
    const double ended = t.hour * 3600.0 + t.minute * 60.0 + t.second;
    double offset = start + static_cast<double>(game.walk_milliseconds) / 1000 - ended;
    // Both times are times of day, so a walk past midnight is a whole day off: a start at
    // 23:59:50, 20 s of walk and a line at 00:00:10 give 86400, which becomes 0 here.
    offset = std::remainder(offset, seconds_a_day);
    if (offset >= earliest_start && offset <= latest_start) return;
    ++checks.clock_faults;
    find(line.number, "its walk started at " + clock_text(start) +
                          " by its tick, but its line says it ended at " + time_text(t).substr(11) +
                          " after " + grouped(game.walk_milliseconds / 1000) + " s");
  }

  // A session's games in their places' order, none missing, each starting
  // with the generator's byte the one before it left.
  void check_session_order(const Line& line) {
    const GameLine& game = *line.game;
    // A session not met before starts at place 0 with no game, so its first game is expected at
    // place 1 and has no predecessor to be compared with.
    const auto [last, first] = last_of_session.try_emplace(
        game.session_id, std::pair<int64_t, const GameLine*>{0, nullptr});
    const int64_t place = game.session_game, before = last->second.first;
    const GameLine* previous = last->second.second;
    // The three tests form one chain, so a line gets at most one finding here, and times and bytes
    // are compared only when the place is the next one.
    if (place != before + 1) {
      ++checks.out_of_order;
      const std::string which = "game " + grouped(place) + " of session " + game.session_id;
      find(line.number, place <= before ? which + " comes after its game " + grouped(before)
                        : before == 0   ? which + " comes first: the games before it are missing"
                                        : which + " follows its game " + grouped(before) +
                                            ": a game between is missing");
    } else if (previous != nullptr && game.source == RandomSource::seeded &&
               previous->source == RandomSource::seeded &&
               seconds_of(game.time) + 1 <
                   seconds_of(previous->time) + previous->walk_milliseconds / 1000) {
      // A session's next answer comes after the walk before it is shown.
      ++checks.out_of_order;
      // A seeded game's line carries the time of its answer, with the walk still to come. The
      // times are whole seconds, so one second is allowed: after an answer at 10:00:00 and a walk
      // of 90.5 s, the next may come from 10:01:29 on.
      find(line.number, "game " + grouped(place) + " of session " + game.session_id +
                            " was answered at " + time_text(game.time).substr(11) + ", before " +
                            "the walk of its game " + grouped(before) + " (" +
                            seconds_text(previous->walk_milliseconds) + " from " +
                            time_text(previous->time).substr(11) + ") was over");
    } else if (previous != nullptr && has_byte(*previous) && has_byte(game) &&
               game.clock.seed_low !=
                   clock_random::low_byte_after(previous->clock.seed_low, previous->steps)) {
      ++checks.out_of_order;
      find(line.number, "game " + grouped(place) + " of session " + game.session_id +
                            " starts with the generator's byte " +
                            std::to_string(game.clock.seed_low) + ", but its game " +
                            grouped(before) + " left " +
                            std::to_string(clock_random::low_byte_after(previous->clock.seed_low,
                                                                        previous->steps)));
    }
    // The highest place is kept, so a late game does not set the count back: after games 1, 3 and
    // 2, game 4 is the next expected.
    last->second = {std::max(place, before), &game};
  }

  // The milliseconds that `game`'s steps take at its pace, less the
  // millisecond's batch.
  static int64_t shortest_walk(const GameLine& game) {
    // The first step needs no wait before it: 200 steps at 100 a second give 199 * 1000 / 100 - 2
    // = 1988 ms.
    const int64_t steps = std::max<int64_t>(game.steps - 1, 0);
    // A step count too large to multiply by 1000 gives the largest value instead of overflowing,
    // so check_start reports the line.
    return steps > INT64_MAX / 1000 ? INT64_MAX : steps * 1000 / game.pace - 2;
  }

  // Without either condition the byte was not read from the line, and comparing it would mean
  // nothing.
  static bool has_byte(const GameLine& game) {
    return game.clock.replayable || game.source == RandomSource::seeded;
  }

  void take(const Line& line) {
    if (line.declaration != nullptr) {
      const SessionFault fault = take_declaration(book, *line.declaration);
      if (fault != SessionFault::none) {
        ++checks.damaged;
        find(line.number, std::string("damaged: ") + fault_text(fault));
      }
      return;
    }
    const GameLine& game = *line.game;
    if (!game.session_id.empty()) {
      const SessionFault fault = take_session_game(book, game, 0).fault;
      if (fault != SessionFault::none) {
        ++checks.damaged;
        find(line.number, std::string("damaged: ") + fault_text(fault));
        return;
      }
    }
    // A repeat is not checked further, and it does not become its session's last game.
    if (repeated(line)) {
      ++checks.repeats;
      return;
    }
    check_start(line);
    if (!game.session_id.empty()) check_session_order(line);
  }
};

}  // namespace

double start_seconds(const clock_random::WalkClockData& clock, int pace) {
  const double tick_seconds =
      static_cast<double>(platform::timer_divisor) / static_cast<double>(platform::timer_hertz);
  // The phase counts parts of a tick, pace * timer_divisor of them to one tick, so half that
  // number adds half a tick. The pace must not be 0; parse_replay accepts replay data only with a
  // pace.
  const double phase = static_cast<double>(clock.start.phase) /
                       (static_cast<double>(pace) * static_cast<double>(platform::timer_divisor));
  return (static_cast<double>(clock.start.tick) + phase) * tick_seconds;
}

RecordChecks check_record(const RecordRead& read) {
  Checker checker;
  for (const int64_t number : read.damaged_line_numbers) {
    ++checker.checks.damaged;
    checker.find(number, "damaged: not as this program writes its lines");
  }
  for (const Line& line : lines_in_order(read)) checker.take(line);
  // The damaged lines were added first, so the findings are not yet in file order. A stable sort
  // keeps a line's clock finding before its session order finding.
  std::stable_sort(checker.checks.findings.begin(), checker.checks.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return checker.checks;
}

}  // namespace record
