/*
 * Keeps the games, players and sessions in containers guarded by one mutex. A batch starts with
 * begin_batch, which takes the mutex and parks it in batch_lock_, and ends with write_batch or
 * abandon_batch, which release it; the head and lookup calls in between read without locking
 * because the batch already holds it. The remaining queries lock for their own duration, so they
 * wait for a running batch and must not be called by the thread that has one open.
 */
#include "tests/server/memory_store.h"

namespace server_test {
namespace {

class MemoryStore : public server::Store {
 public:
  void begin_batch() override { batch_lock_ = std::unique_lock(mutex_); }
  server::LogHead lock_head() override { return head_; }
  std::vector<std::optional<server::GameRow>> find_games(
      std::span<const server::GameKey> keys) override {
    std::vector<std::optional<server::GameRow>> found;
    for (const server::GameKey& key : keys) {
      const auto at = by_key_.find({key.player, key.game_key});
      found.push_back(at == by_key_.end() ? std::nullopt : std::optional(rows_[at->second]));
    }
    return found;
  }
  std::vector<std::optional<server::StoredSession>> find_sessions(
      std::span<const std::string> sessions) override {
    std::vector<std::optional<server::StoredSession>> found;
    for (const std::string& session : sessions) {
      const auto at = sessions_.find(session);
      found.push_back(at == sessions_.end() ? std::nullopt : std::optional(at->second));
    }
    return found;
  }
  void write_batch(const server::BatchWrites& writes) override {
    for (const server::BatchWrites::Game& game : writes.games) {
      // The index is taken before the push, so the first game is filed under 0 and the map points
      // at the row added next.
      by_key_[{game.row.player, game.game_key}] = rows_.size();
      rows_.push_back(game.row);
    }
    for (const server::BatchWrites::PlayerGames& player : writes.players) {
      players_[player.player].add(player.counts);
    }
    for (const server::BatchWrites::SessionPlayed& session : writes.sessions)
      sessions_[session.session].played = session.played;
    head_ = writes.head;
    batch_lock_.unlock();
  }
  void abandon_batch() override {
    // After write_batch the lock is already released, and unlocking it again would throw. No data
    // needs undoing, since a batch changes nothing before write_batch.
    if (batch_lock_.owns_lock()) batch_lock_.unlock();
  }
  void declare_session(const std::string& session, const std::string& player, int games,
                       const std::string&) override {
    const std::scoped_lock lock(mutex_);
    if (!sessions_.emplace(session, server::StoredSession{player, games, 0}).second)
      throw server::StoreUnavailable("the session is there already");
  }
  server::LogHead head() override {
    const std::scoped_lock lock(mutex_);
    return head_;
  }
  int64_t players() override {
    const std::scoped_lock lock(mutex_);
    return static_cast<int64_t>(players_.size());
  }
  server::SessionTotals session_totals() override {
    const std::scoped_lock lock(mutex_);
    server::SessionTotals totals;
    for (const auto& [id, session] : sessions_) {
      ++totals.declared;
      totals.complete += session.played >= session.games;
      // A session of 10 games with 4 played adds 6 here and nothing to complete.
      totals.unplayed += session.games - session.played;
    }
    return totals;
  }
  server::GameCounts player_counts(const std::string& player) override {
    const std::scoped_lock lock(mutex_);
    // Looked up with find, since operator[] would add an unknown player and raise the count
    // players() gives.
    const auto at = players_.find(player);
    return at == players_.end() ? server::GameCounts{} : at->second;
  }
  std::vector<server::WinsAt> wins_every(int64_t every, int64_t last) override {
    const std::scoped_lock lock(mutex_);
    std::vector<server::WinsAt> points;
    int64_t wins = 0;
    for (const server::GameRow& row : rows_) {
      wins += row.won;
      // With every 10 and last 25, the points are games 10 and 20, each with the wins up to and
      // including it.
      if (row.number <= last && row.number % every == 0) points.push_back({row.number, wins});
    }
    return points;
  }
  std::vector<server::GameRow> games_after(int64_t after, int64_t last, int64_t most) override {
    const std::scoped_lock lock(mutex_);
    std::vector<server::GameRow> rows;
    // Game n sits at index n - 1, which holds only while rows are written in number order from 1.
    // With after 2 and most 2, games 3 and 4 are returned.
    for (int64_t number = after + 1;
         number <= last && number <= static_cast<int64_t>(rows_.size()) &&
         static_cast<int64_t>(rows.size()) < most;
         ++number)
      rows.push_back(rows_[static_cast<size_t>(number - 1)]);
    return rows;
  }
  std::string description() const override { return "memory"; }

 private:
  std::mutex mutex_;
  // Declared after mutex_, so it is destroyed first and can still unlock it.
  std::unique_lock<std::mutex> batch_lock_;
  server::LogHead head_;
  std::vector<server::GameRow> rows_;
  std::map<std::pair<std::string, std::string>, size_t> by_key_;
  std::map<std::string, server::StoredSession> sessions_;
  std::map<std::string, server::GameCounts> players_;
};

}  // namespace

std::unique_ptr<server::Store> memory_store() {
  return std::make_unique<MemoryStore>();
}

}  // namespace server_test
