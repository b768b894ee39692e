// The line checkpoint, and the break and end checks that stops.h declares for
// every service.

#include "platform/platform.h"
#include "services/lifecycle/finish.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/standard_output.h"
#include "services/stops/stops.h"

namespace lifecycle {

uint32_t checkpoint_wakes = 0;

void check_after_wake() {
  // Read before the flags: a notice after this read is seen at the next
  // checkpoint, whose count then differs.
  const uint32_t seen = platform::wake_count();
  stops::check_break();
  checkpoint_wakes = seen;
}

}  // namespace lifecycle

namespace stops {
namespace {

using lifecycle::FinishKind;
using lifecycle::KeyWatch;

// Sleeps while the watch holds the program; a key or an end request wakes it.
void stay_while_held() {
  KeyWatch& watch = lifecycle::key_watch();
  for (;;) {
    const uint32_t seen = platform::wake_count();
    if (!watch.held.load()) return;
    check_quit();
    platform::wait(seen);
  }
}

}  // namespace

void check_break() {
  check_quit();
  KeyWatch& watch = lifecycle::key_watch();
  if (watch.held.load(std::memory_order_relaxed)) stay_while_held();
  // A plain load first: the walk passes here millions of times with no break.
  if (watch.break_requested.load(std::memory_order_relaxed) &&
      watch.break_requested.exchange(false))
    stop_on_break();
}

void check_quit() {
  if (platform::quit_requested()) lifecycle::finish_program(FinishKind::quit_request);
}

bool stop_pending() {
  const KeyWatch& watch = lifecycle::key_watch();
  return platform::quit_requested() || watch.break_requested.load() || watch.held.load();
}

void stop_on_break() {
  platform::key_queue().discard();
  lifecycle::write_output("*Break*");
  lifecycle::finish_program(FinishKind::break_stop);
}

}  // namespace stops
