#pragma once
// When a presenter that shows the picture on the program's asking presents
// it: at once when asked, but once per display refresh at most (asks that
// come once a frame, a little early or late, are each shown at once; more
// come together in one frame); and, after a picture that changed, one look
// two refreshes on whether it changed again unasked (the program drawing and
// then busy elsewhere, in a file's lock say), looking on while it does. So
// a paced walk, which asks once a frame, costs one wake-up a frame, and
// nothing drawn stays unshown for long.

#include <chrono>
#include <optional>

namespace platform {

struct PresentationPacing {
  using Clock = std::chrono::steady_clock;

  explicit PresentationPacing(std::chrono::nanoseconds refresh)
      : shortest_gap(refresh * 3 / 4), look_again(refresh * 2) {}

  // When to wake for the picture: `due` says a presentation was asked for
  // (or the window needs one); nothing when only an event wakes it.
  std::optional<Clock::time_point> next_wake(bool due) const {
    if (due) return allowed;
    return look_at;
  }

  // Whether to present now.
  bool present_now(bool due, Clock::time_point now) const {
    return (due && now >= allowed) || (look_at && now >= *look_at);
  }

  // After a presentation, whether it drew anything.
  void presented(bool drew, Clock::time_point now) {
    if (!drew) {
      look_at.reset();
      return;
    }
    allowed = now + shortest_gap;
    look_at = now + look_again;
  }

  std::chrono::nanoseconds shortest_gap;
  std::chrono::nanoseconds look_again;
  Clock::time_point allowed{};
  std::optional<Clock::time_point> look_at;
};

}  // namespace platform
