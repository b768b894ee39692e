#pragma once
// What the summary and the chart need of a record, gathered in one pass over
// its lines, keeping counts and a bit a game, never the games themselves.
//
// The result is every game of every declared session drawn from a seed (the
// lines this version writes at a game's answer, before its walk): completed
// sessions, sessions given up or still in play, and sessions known only from
// their games, whatever their pace, since a seed alone decides a walk.
// Everything else is practice, by kind (the pace and the source): undeclared
// play, and the sessions of earlier versions, whose lines were written after
// their walks (a game stopped during its walk left none) and whose walks
// read the clock or the kernel's bytes while they ran.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/record/record_reader.h"
#include "services/record/session_book.h"

namespace record {

// One bit a game, in order.
class Bits {
 public:
  void push(bool bit);
  void set(int64_t at);
  bool operator[](int64_t at) const;
  int64_t size() const { return size_; }

 private:
  std::vector<uint64_t> words_;
  int64_t size_ = 0;
};

// Games pooled: their counts, each game's verdict in order, and where the
// sessions among them end.
struct GroupTally {
  int64_t games = 0;
  int64_t wins = 0;
  int64_t up_games = 0;  // chosen up
  int64_t up_wins = 0;
  Bits won;            // game by game
  Bits session_ended;  // a session's last place was played at this game
  Bits session_left;   // an unfinished session's last game so far
  bool last_won = false;
  int64_t run = 0;  // the games at the end with the same verdict as the last
};

struct KindTally {
  GameKind kind;
  GroupTally games;
  int64_t session_games = 0;  // of sessions of earlier versions among them
};

// Lines not counted, by why.
struct NotCounted {
  int64_t unreadable = 0;      // not a line this program writes (cut short, edited, ...)
  int64_t declared_again = 0;  // a second declaration of a session
  int64_t place_taken = 0;     // a game in a place of its session taken already
  int64_t unlike_session = 0;  // a game of another pace, source or length than its session
  int64_t newer = 0;           // from a newer version of the program
  int64_t damaged() const { return unreadable + declared_again + place_taken + unlike_session; }
};

struct RecordTally {
  ReadStatus status = ReadStatus::read;
  std::string error;

  GroupTally result;
  int64_t sessions = 0;  // the result's sessions, declared or known from games
  int64_t sessions_completed = 0;
  int64_t sessions_unfinished = 0;  // given up, or still in play
  int64_t games_unplayed = 0;       // the unfinished sessions' places not played
  int64_t sessions_undeclared = 0;  // known only from their games

  std::vector<KindTally> practice;  // by kind, in the order first seen
  NotCounted not_counted;
  int64_t games_counted = 0;
  int64_t declarations = 0;
  // Where the record's last counted game went: the result (-1) or a kind.
  int64_t last_group = -1;

  SessionBook book;
  bool finished = false;
};

void take_line(RecordTally& tally, const ParsedLine& line);
// After the last line: the sessions left open are counted as unfinished.
void finish_tally(RecordTally& tally);

RecordTally tally_record(const std::string& path);
RecordTally tally_record_text(std::string_view text);

// "Unpaced games", "Games at 9,000 steps a second", "... from the kernel's
// random bytes", "... drawn from seeds".
std::string kind_name(const GameKind& kind);

}  // namespace record
