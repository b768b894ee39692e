#pragma once
// The declared sessions met while a record is read, line by line: each
// declaration and each session's game checked against what came before, so
// that what this program cannot have written is never counted: a second
// declaration of a session (or one unlike its games), a game whose place in
// its session was taken already, and a game of another kind or length than
// its session. A session is forgotten but for its id once all its places are
// played, so the book stays small however long the record.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "services/record/record_format.h"

namespace record {

// What a session's games all share: the pace and the source of their walks.
struct GameKind {
  int pace = 0;  // steps a second; 0 for unpaced
  RandomSource source = RandomSource::generator;
  bool operator==(const GameKind&) const = default;
};

GameKind kind_of(const GameLine& game);

// Why a session's line is not counted; `none` when it is.
enum class SessionFault : uint8_t {
  none,
  declared_again,  // a second declaration of a session, or one unlike its games
  place_taken,     // a game in a place of its session that another game took
  unlike_session,  // a game of another pace, source or length than its session
};

// A session as far as the record has shown it.
struct OpenSession {
  GameKind kind;
  int declared = 0;  // the games declared (by its declaration, or its first game)
  int played = 0;    // its games counted so far
  bool has_declaration = false;
  int64_t last_position = -1;    // where its last game stands in its group's path
  std::vector<uint64_t> places;  // a bit for each place played
};

// A set of 64-bit ids (never 0): the sessions whose places are all played,
// 8 bytes each at most twice over. It is kept as 256 open-addressing tables,
// chosen by the id's hash, so that a table that grows holds its old slots
// beside its new ones for a 256th of the set only, never the whole set twice.
class IdSet {
 public:
  bool contains(uint64_t id) const;
  void insert(uint64_t id);

 private:
  struct Table {
    std::vector<uint64_t> slots;  // 0 for an empty slot
    size_t count = 0;
  };
  static constexpr size_t table_count = 256;
  std::vector<Table> tables_;
};

struct SessionBook {
  std::map<uint64_t, OpenSession> open;
  IdSet closed;
};

// The id's hash, as the book knows sessions (never 0).
uint64_t session_key(std::string_view id);

SessionFault take_declaration(SessionBook& book, const SessionDeclaration& declaration);

// A game of a session: `none` when it counts, with the session it belongs to
// in `*session` (still open) or `*completed` set when it was the session's
// last place, after which the book keeps only its id.
struct SessionGame {
  SessionFault fault = SessionFault::none;
  OpenSession* session = nullptr;
  bool completed = false;
  bool had_declaration = false;  // of a completed session
};
SessionGame take_session_game(SessionBook& book, const GameLine& game, int64_t position);

}  // namespace record
