/*
 * Turns a batch of drawn games into rows of the hash chain within one store transaction. It first
 * reads the rows already sent, the sessions named and the log's head, then judges the games in
 * order in memory, each seeing what the ones before it changed, and writes everything at once. A
 * conflict makes the whole batch run again from its reads, since its numbers and hashes rest on
 * the head it read. A failure gives every game of the batch the same unavailable outcome.
 */
#include "server/batch_commit.h"

#include <map>

namespace server {
namespace {

GameRow new_row(const DrawnGame& game, int session_length) {
  GameRow row;
  row.time = game.time;
  row.player = game.player;
  row.choice = game.choice;
  row.seed = clock_random::seed_text(game.seed);
  row.generator = std::string(clock_random::seeded_generator_name);
  row.end = game.outcome.end;
  row.steps = game.outcome.steps;
  // Both sides are "up" or both are not: an end of -200 with the choice down compares false with
  // false, which is a win.
  row.won = (game.outcome.end > 0) == (game.choice == Choice::up);
  if (!game.session.empty()) {
    row.session = game.session;
    row.session_length = session_length;
    row.place = game.place;
  }
  return row;
}

// The distinct sessions the games name, in the order first named.
std::vector<std::string> sessions_named(std::span<const DrawnGame> games) {
  std::vector<std::string> sessions;
  for (const DrawnGame& game : games) {
    if (game.session.empty()) continue;
    bool seen = false;
    for (const std::string& session : sessions) seen = seen || session == game.session;
    if (!seen) sessions.push_back(game.session);
  }
  return sessions;
}

std::vector<CommitOutcome> commit_or_throw(Store& store, std::span<const DrawnGame> games) {
  store.begin_batch();
  std::vector<GameKey> keys;
  for (const DrawnGame& game : games) keys.push_back({game.player, game.game_key});
  // Matched by index: sent[i] belongs to games[i], as found[i] below belongs to named[i].
  const std::vector<std::optional<GameRow>> sent = store.find_games(keys);
  const std::vector<std::string> named = sessions_named(games);
  std::map<std::string, std::optional<StoredSession>> sessions;
  if (!named.empty()) {
    const std::vector<std::optional<StoredSession>> found = store.find_sessions(named);
    for (size_t i = 0; i < named.size(); ++i) sessions[named[i]] = found[i];
  }
  // A local copy that each committed game moves on by one row; it is written back as the new head
  // at the end.
  LogHead head = store.lock_head();

  std::vector<CommitOutcome> outcomes(games.size());
  BatchWrites writes;
  std::map<std::string, BatchWrites::PlayerGames> players;
  std::map<std::pair<std::string, std::string>, size_t> committed_keys;  // to outcomes
  for (size_t i = 0; i < games.size(); ++i) {
    const DrawnGame& game = games[i];
    CommitOutcome& outcome = outcomes[i];
    if (sent[i]) {
      outcome.answer = CommitAnswer::sent_before;
      outcome.row = *sent[i];
      continue;
    }
    // The store's lookup cannot see rows made in this batch, so a game sent twice within it is
    // caught here and gets its twin's row. Only committed games are entered, so a repeat of a
    // refused game is judged afresh.
    const auto twin = committed_keys.find({game.player, game.game_key});
    if (twin != committed_keys.end()) {
      outcome.answer = CommitAnswer::sent_before;
      outcome.row = outcomes[twin->second].row;
      continue;
    }
    int session_length = 0;
    if (!game.session.empty()) {
      // A reference into the map, so that the count raised below is seen by the session's later
      // games in this batch.
      std::optional<StoredSession>& session = sessions[game.session];
      if (!session || session->player != game.player) {
        outcome.answer = CommitAnswer::unknown_session;
        continue;
      }
      // Tested before the place: with 5 of 5 played, the next place would otherwise be given as 6.
      if (session->played >= session->games) {
        outcome.answer = CommitAnswer::session_complete;
        continue;
      }
      // With 2 played, place 3 is taken and place 4 may follow in the same batch; place 4 coming
      // first is refused with next_place 3.
      if (game.place != session->played + 1) {
        outcome.answer = CommitAnswer::not_next_place;
        outcome.next_place = session->played + 1;
        continue;
      }
      ++session->played;
      session_length = session->games;
    }
    outcome.answer = CommitAnswer::committed;
    outcome.row = new_row(game, session_length);
    GameRow& row = outcome.row;
    // The order matters: the number comes from the count before this game is added, and the hash
    // covers the number, so it is worked out after the row's other fields are set.
    row.number = head.counts.games + 1;
    head.counts.add(row);
    row.hash = chain_hash(head.hash, row);
    head.hash = row.hash;
    writes.games.push_back({row, game.game_key, head.counts.wins});
    BatchWrites::PlayerGames& player = players[game.player];
    player.player = game.player;
    // Counts this batch's games alone, not the player's total.
    player.counts.add(row);
    committed_keys[{game.player, game.game_key}] = i;
  }
  if (writes.games.empty()) {
    store.abandon_batch();
    return outcomes;
  }
  for (auto& [id, player] : players) writes.players.push_back(player);
  for (const std::string& id : named) {
    const std::optional<StoredSession>& session = sessions[id];
    if (session) writes.sessions.push_back({id, session->played});
  }
  writes.head = head;
  store.write_batch(writes);
  return outcomes;
}

// Abandons the batch, its connection's failure or not.
void abandon(Store& store) {
  try {
    store.abandon_batch();
  } catch (const StoreUnavailable&) {
    // The connection is gone; its transaction went with it.
  }
}

}  // namespace

std::vector<CommitOutcome> commit_batch(Store& store, std::span<const DrawnGame> games) {
  try {
    // A batch that raced another process's is tried again: then it finds the
    // other's rows. A third race in a row is taken for a failure.
    for (int attempt = 1;; ++attempt) {
      try {
        return commit_or_throw(store, games);
      } catch (const StoreConflict&) {
        if (attempt == 3) throw;
        abandon(store);
      }
    }
  } catch (const StoreUnavailable& failure) {
    abandon(store);
    std::vector<CommitOutcome> outcomes(games.size());
    // A new outcome already says unavailable, so only the reason is filled in.
    for (CommitOutcome& outcome : outcomes) outcome.reason = failure.what();
    return outcomes;
  }
}

}  // namespace server
