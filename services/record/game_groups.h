#pragma once
// A record's games sorted the way --stats reports them: by kind (the pace and
// the random source, never pooled), and within a kind into declared sessions
// (completed, abandoned, or holding more games than declared) and practice.

#include <string>
#include <vector>

#include "services/record/record_reader.h"

namespace record {

struct GameKind {
  int pace = 0;  // steps a second; 0 for unpaced
  RandomSource source = RandomSource::generator;
  bool operator==(const GameKind&) const = default;
};

// "Unpaced games", "Games at 9,000 steps a second", "... from the kernel's
// random bytes".
std::string kind_name(const GameKind& kind);

struct Outcome {
  Direction chosen = Direction::up;
  bool won = false;
};

enum class SessionState : uint8_t { completed, abandoned, overfull };

struct SessionGames {
  std::string id;
  int declared = 0;  // the games declared for it
  SessionState state = SessionState::abandoned;
  std::vector<Outcome> games;  // in the record's order
};

struct KindGames {
  GameKind kind;
  std::vector<SessionGames> sessions;  // in the order declared (or first played)
  std::vector<Outcome> practice;       // undeclared games, in the record's order
};

// The kinds in the order they first appear. A session is of the kind its
// declaration names (or, without one, of its first game's) and takes the
// length declared there (or in its games' lines).
std::vector<KindGames> group_games(const RecordRead& read);

// The games of the sessions in `state`, pooled session after session.
std::vector<Outcome> session_games(const KindGames& kind, SessionState state);

}  // namespace record
