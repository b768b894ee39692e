#pragma once
// Limits how often one key (a player's id, an address) may act: a bucket of
// `burst` tokens each, filled at `per_second`, one token an act. The buckets
// live in this process alone; with several processes behind a balancer each
// limits what reaches it. The table is bounded: when it is full, buckets that
// have filled up again are forgotten, and a new key finds no room until one
// is.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  // `per_second` 0 lets everything through.
  RateLimiter(double per_second, double burst, size_t most_keys = 100'000);

  // Takes one of `key`'s tokens; false when it has none.
  bool allow(std::string_view key, std::chrono::steady_clock::time_point now);
  // Seconds until `key` has a token again (at least 1), for Retry-After.
  int seconds_to_wait() const;

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point last;
  };
  void forget_full_buckets(std::chrono::steady_clock::time_point now);

  const double per_second_;
  const double burst_;
  const size_t most_keys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
