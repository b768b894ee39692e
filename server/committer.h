#pragma once
// The one writer of a server process: games drawn by the request threads wait
// in its queue, and its thread commits all that are waiting in one batch (one
// transaction, one flush to the disk), then hands each its outcome. So a
// commit's cost is shared by the games that arrived during the one before.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/batch_commit.h"

namespace server {

using CommitDone = std::function<void(const CommitOutcome&)>;

class Committer {
 public:
  // `most_waiting` bounds the queue: a game beyond it is refused at once.
  Committer(Store& store, size_t most_waiting, size_t most_a_batch);
  ~Committer();  // commits what waits, then stops
  Committer(const Committer&) = delete;
  Committer& operator=(const Committer&) = delete;

  // Queues `game`; `done` is called on the committer's thread once it is
  // committed or refused. False, without calling `done`, when the queue is
  // full.
  bool submit(DrawnGame game, CommitDone done);

 private:
  void run();
  // Says on standard error when the database starts failing, while it fails
  // and when it takes games again.
  void tell_failures(const CommitOutcome& first_of_batch);

  Store& store_;
  const size_t most_waiting_;
  const size_t most_a_batch_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::deque<std::pair<DrawnGame, CommitDone>> queue_;
  bool stopping_ = false;
  bool failing_ = false;  // the committer's thread's alone
  std::chrono::steady_clock::time_point last_told_;
  std::thread thread_;
};

}  // namespace server
