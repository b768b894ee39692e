/*
 * Counts a record's lines as they arrive, putting each accepted game either in the result or in
 * the practice of its kind. Games of a session first pass the session book, which can refuse them
 * or report their session complete; a refused line adds only to the lines not counted.
 * finish_tally must follow the last line, since only then can the sessions still open in the book
 * be counted as unfinished and their last games marked.
 */
#include "services/record/record_tally.h"

#include "services/record/chance_words.h"

namespace record {
namespace {

void count_game(GroupTally& group, const GameLine& game) {
  ++group.games;
  group.wins += game.won;
  if (game.chosen == Direction::up) {
    ++group.up_games;
    group.up_wins += game.won;
  }
  group.won.push(game.won);
  // Win, win, lose gives runs of 1, 2 and 1.
  group.run = group.games > 1 && group.last_won == game.won ? group.run + 1 : 1;
  group.last_won = game.won;
}

bool counts_in_result(const GameKind& kind) {
  return kind.source == RandomSource::seeded;
}

void count_fault(NotCounted& not_counted, SessionFault fault) {
  switch (fault) {
    case SessionFault::declared_again:
      ++not_counted.declared_again;
      break;
    case SessionFault::place_taken:
      ++not_counted.place_taken;
      break;
    case SessionFault::unlike_session:
      ++not_counted.unlike_session;
      break;
    case SessionFault::none:
      break;
  }
}

// The practice of a kind, when the record has shown one; -1 before.
int64_t known_practice(const RecordTally& tally, const GameKind& kind) {
  // A linear search keeps the kinds in the order first seen.
  for (size_t i = 0; i < tally.practice.size(); ++i)
    if (tally.practice[i].kind == kind) return static_cast<int64_t>(i);
  return -1;
}

int64_t practice_index(RecordTally& tally, const GameKind& kind) {
  if (const int64_t known = known_practice(tally, kind); known >= 0) return known;
  tally.practice.push_back({kind, {}, 0});
  return static_cast<int64_t>(tally.practice.size()) - 1;
}

// The session book is asked before any count changes, so a refused game leaves the tallies as they
// were.
void take_game(RecordTally& tally, const GameLine& game) {
  const GameKind kind = kind_of(game);
  const bool result = !game.session_id.empty() && counts_in_result(kind);
  bool completed = false;
  if (!game.session_id.empty()) {
    // Only looked up here, not added: a refused game must not leave an empty kind behind.
    const int64_t known = result ? -1 : known_practice(tally, kind);
    // The index the game will have in its group if accepted, which is the group's count so far:
    // after 5 games it is 5.
    const int64_t position = result      ? tally.result.games
                             : known < 0 ? 0
                                         : tally.practice[static_cast<size_t>(known)].games.games;
    const SessionGame taken = take_session_game(tally.book, game, position);
    if (taken.fault != SessionFault::none) {
      count_fault(tally.not_counted, taken.fault);
      return;
    }
    completed = taken.completed;
    if (result && completed) {
      ++tally.sessions_completed;
      // A completed session is checked for its declaration here, an unfinished one in
      // finish_tally, so each is counted once.
      if (!taken.had_declaration) ++tally.sessions_undeclared;
    }
  }
  const int64_t group_index = result ? -1 : practice_index(tally, kind);
  // Bound only after practice_index, whose push_back may move the kinds and leave an earlier
  // reference dangling.
  GroupTally& group =
      result ? tally.result : tally.practice[static_cast<size_t>(group_index)].games;
  count_game(group, game);
  if (result) {
    // The marks keep pace with the games.
    group.session_ended.push(completed);
    // Whether a session was left is unknown until the end; this holds the place that finish_tally
    // may set.
    group.session_left.push(false);
  } else if (!game.session_id.empty()) {
    ++tally.practice[static_cast<size_t>(group_index)].session_games;
  }
  ++tally.games_counted;
  tally.last_group = group_index;
}

}  // namespace

void Bits::push(bool bit) {
  // Bit 64 starts a second word, as its bit 0.
  if (size_ % 64 == 0) words_.push_back(0);
  if (bit) words_.back() |= uint64_t{1} << (size_ % 64);
  ++size_;
}

// Only turns a bit on, and `at` must be below size(): no word is added here.
void Bits::set(int64_t at) {
  words_[static_cast<size_t>(at / 64)] |= uint64_t{1} << (at % 64);
}

bool Bits::operator[](int64_t at) const {
  return (words_[static_cast<size_t>(at / 64)] >> (at % 64) & 1) != 0;
}

void take_line(RecordTally& tally, const ParsedLine& line) {
  switch (line.kind) {
    case LineKind::game:
      take_game(tally, line.game);
      break;
    case LineKind::session: {
      const SessionFault fault = take_declaration(tally.book, line.declaration);
      count_fault(tally.not_counted, fault);
      if (fault == SessionFault::none) ++tally.declarations;
      break;
    }
    case LineKind::newer:
      ++tally.not_counted.newer;
      break;
    case LineKind::damaged:
      ++tally.not_counted.unreadable;
      break;
    case LineKind::header:
    case LineKind::blank:
      break;
  }
}

// The flag makes a second call harmless; without it the open sessions would be counted again.
void finish_tally(RecordTally& tally) {
  if (tally.finished) return;
  tally.finished = true;
  for (const auto& [key, session] : tally.book.open) {
    if (!counts_in_result(session.kind)) continue;
    ++tally.sessions_unfinished;
    // A session of 20 with 7 played adds 13.
    tally.games_unplayed += session.declared - session.played;
    if (!session.has_declaration) ++tally.sessions_undeclared;
    // A negative position means no game to mark, as for a session declared but not begun.
    if (session.last_position >= 0) tally.result.session_left.set(session.last_position);
  }
  tally.sessions = tally.sessions_completed + tally.sessions_unfinished;
}

// The tally is finished whatever the status, so after a failed read it holds what was counted
// until then; callers tell by `status`.
RecordTally tally_record(const std::string& path) {
  RecordTally tally;
  tally.status = read_record_lines(
      path, [&tally](int64_t, const ParsedLine& line) { take_line(tally, line); }, tally.error);
  finish_tally(tally);
  return tally;
}

RecordTally tally_record_text(std::string_view text) {
  RecordTally tally;
  read_text_lines(text, [&tally](int64_t, const ParsedLine& line) { take_line(tally, line); });
  finish_tally(tally);
  return tally;
}

// The generator adds no words of its own, so pace 0 with seeds gives "Unpaced games drawn from
// seeds".
std::string kind_name(const GameKind& kind) {
  std::string name = kind.pace == 0
                         ? "Unpaced games"
                         : "Games at " + counted(kind.pace, "step", "steps") + " a second";
  if (kind.source == RandomSource::kernel) name += " from the kernel's random bytes";
  if (kind.source == RandomSource::seeded) name += " drawn from seeds";
  return name;
}

}  // namespace record
