/*
 * Keeps a token bucket for each key in one table under a mutex, refilling a bucket by the time
 * passed only when its key asks again.
 */
#include "server/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace server {

// A burst below 1 would never hold the whole token an act costs.
RateLimiter::RateLimiter(double per_second, double burst, size_t most_keys)
    : per_second_(per_second), burst_(std::max(burst, 1.0)), most_keys_(most_keys) {}

bool RateLimiter::allow(std::string_view key, std::chrono::steady_clock::time_point now) {
  if (per_second_ <= 0) return true;
  const std::scoped_lock lock(mutex_);
  auto found = buckets_.find(std::string(key));
  if (found == buckets_.end()) {
    if (buckets_.size() >= most_keys_) forget_full_buckets(now);
    if (buckets_.size() >= most_keys_) return false;
    found = buckets_.emplace(std::string(key), Bucket{burst_, now}).first;
  }
  Bucket& bucket = found->second;
  const double seconds = std::chrono::duration<double>(now - bucket.last).count();
  // A `now` earlier than the last one counts as no time passed, so it takes no tokens away.
  bucket.tokens = std::min(burst_, bucket.tokens + std::max(seconds, 0.0) * per_second_);
  bucket.last = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

int RateLimiter::seconds_to_wait() const {
  if (per_second_ <= 0) return 1;
  // At 0.4 a second a token takes 2.5 seconds, rounded up to 3.
  return std::max(1, static_cast<int>(std::ceil(1 / per_second_)));
}

void RateLimiter::forget_full_buckets(std::chrono::steady_clock::time_point now) {
  // With a burst of 10 at 2 a second, a bucket unused for 5 seconds is full again; forgetting it
  // changes nothing, as a new bucket starts full.
  const double refill_seconds = burst_ / per_second_;
  std::erase_if(buckets_, [&](const auto& entry) {
    return std::chrono::duration<double>(now - entry.second.last).count() >= refill_seconds;
  });
}

}  // namespace server
