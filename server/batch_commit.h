#pragma once
// One batch of games committed to the log in one transaction: each new game
// gets the next number and its chain hash; a game its client sent before (the
// same player and game id, its answer lost on the way) gets the row it
// already has; a session's game must be its session's next place. All of it
// is written, or, when the database fails, none of it.

#include <span>
#include <string>
#include <vector>

#include "game/walk_outcome.h"
#include "server/store.h"
#include "services/clock_random/seeded_draws.h"

namespace server {

// A game asked for, its walk drawn, waiting for its commit.
struct DrawnGame {
  std::string player;    // the player's id, hashed
  std::string game_key;  // the client's own id of the game
  Choice choice = Choice::up;
  std::string session;  // empty outside a declared session
  int place = 0;        // the game's place in it, from 1
  clock_random::WalkSeed seed;
  game::WalkOutcome outcome;
  std::string time;  // when it was drawn
};

enum class CommitAnswer : uint8_t {
  committed,         // a new row of the log
  sent_before,       // the row this game already has
  unknown_session,   // no such session of this player
  not_next_place,    // the session's next place is another
  session_complete,  // the session's games are all played
  unavailable,       // the database failed: nothing of the batch was kept
};

struct CommitOutcome {
  CommitAnswer answer = CommitAnswer::unavailable;
  GameRow row;         // committed or sent before
  int next_place = 0;  // not_next_place: the place that would be next
  std::string reason;  // unavailable: why
};

// Commits `games` in order; one outcome for each.
std::vector<CommitOutcome> commit_batch(Store& store, std::span<const DrawnGame> games);

}  // namespace server
