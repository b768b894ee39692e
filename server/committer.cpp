/*
 * Request threads put games in a bounded queue, and one thread takes them out in batches, commits
 * them and calls their callbacks. The mutex guards the queue and the stopping flag, and is not
 * held during a commit.
 */
#include "server/committer.h"

#include <iostream>
#include <vector>

namespace server {

Committer::Committer(Store& store, size_t most_waiting, size_t most_a_batch)
    : store_(store), most_waiting_(most_waiting), most_a_batch_(most_a_batch) {
  thread_ = std::thread([this] { run(); });
}

Committer::~Committer() {
  {
    // Set under the lock, so the thread cannot miss it between testing its condition and going to
    // sleep.
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  waiting_.notify_one();
  thread_.join();
}

bool Committer::submit(DrawnGame game, CommitDone done) {
  {
    const std::scoped_lock lock(mutex_);
    if (queue_.size() >= most_waiting_) return false;
    queue_.emplace_back(std::move(game), std::move(done));
  }
  waiting_.notify_one();
  return true;
}

void Committer::tell_failures(const CommitOutcome& outcome) {
  const auto now = std::chrono::steady_clock::now();
  if (outcome.answer != CommitAnswer::unavailable) {
    if (failing_) std::cerr << "mind-nudge-server: the database takes games again" << std::endl;
    failing_ = false;
    return;
  }
  // Once when it begins, then at most every 10 s while it lasts.
  if (failing_ && now - last_told_ < std::chrono::seconds(10)) return;
  std::cerr << "mind-nudge-server: the database cannot take games: " << outcome.reason << std::endl;
  failing_ = true;
  last_told_ = now;
}

void Committer::run() {
  std::vector<DrawnGame> games;
  std::vector<CommitDone> dones;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Woken with nothing queued means stopping; games still waiting are committed first.
      if (queue_.empty()) return;
      while (!queue_.empty() && games.size() < most_a_batch_) {
        games.push_back(std::move(queue_.front().first));
        dones.push_back(std::move(queue_.front().second));
        queue_.pop_front();
      }
    }
    const std::vector<CommitOutcome> outcomes = commit_batch(store_, games);
    // The batch holds at least one game, and a database failure marks all its outcomes alike, so
    // the first speaks for the batch.
    tell_failures(outcomes.front());
    for (size_t i = 0; i < dones.size(); ++i) dones[i](outcomes[i]);
    games.clear();
    dones.clear();
  }
}

}  // namespace server
