#include "services/input/pause.h"

#include <atomic>
#include <optional>

#include "platform/platform.h"
#include "services/stops/stops.h"

namespace input {
namespace {

// The waiting and time-limit flags share one byte that both notifications
// clear; only the tick changes the countdown once the pause has started.
constexpr uint8_t waiting = 1;
constexpr uint8_t time_limit = 2;

struct PauseState {
  std::atomic<uint8_t> flags{0};
  std::atomic<uint32_t> countdown{0};
  bool notifications_active = false;
};

PauseState pause;

constexpr int32_t longest_timed_pause = 131071;

void on_tick() {
  if ((pause.flags.load() & time_limit) == 0) return;
  if (pause.countdown.fetch_sub(1) == 1) pause.flags.fetch_and(~(waiting | time_limit));
}

void on_key_down() {
  if ((pause.flags.load() & waiting) != 0) pause.flags.fetch_and(~(waiting | time_limit));
}

void activate_notifications() {
  if (pause.notifications_active) return;
  platform::set_tick_hook(&on_tick);
  platform::set_key_down_hook(&on_key_down);
  pause.notifications_active = true;
}

// The timer ticks run while a timed pause counts them, and only then: the
// pause's end, or the program's unwinding from it, stops them.
struct RunningTicks {
  RunningTicks() { platform::start_ticks(); }
  ~RunningTicks() { platform::stop_ticks(); }
  RunningTicks(const RunningTicks&) = delete;
  RunningTicks& operator=(const RunningTicks&) = delete;
};

// 18 ticks a second and one more for every 5 seconds, rounded.
uint32_t ticks_for(int32_t seconds) {
  const auto n = static_cast<uint32_t>(seconds);
  return 18 * n + n / 5 + (n % 5 >= 3 ? 1 : 0);
}

}  // namespace

void pause_seconds(int32_t seconds) {
  activate_notifications();
  std::optional<RunningTicks> ticks;
  if (seconds >= 1 && seconds <= longest_timed_pause) {
    // Started first: a tick that the start lets through before the limit is
    // set falls before the pause and is not counted.
    ticks.emplace();
    pause.countdown.store(ticks_for(seconds));
    pause.flags.fetch_or(time_limit);
  }
  pause.flags.fetch_or(waiting);
  for (;;) {
    const uint32_t seen = platform::wake_count();
    if ((pause.flags.load() & waiting) == 0) return;
    stops::check_quit();
    platform::wait(seen);
  }
}

void reset_pause_state() {
  pause.flags.store(0);
  pause.countdown.store(0);
  pause.notifications_active = false;
}

void remove_pause_notifications() {
  platform::set_tick_hook(nullptr);
  platform::set_key_down_hook(nullptr);
  pause.notifications_active = false;
}

}  // namespace input
