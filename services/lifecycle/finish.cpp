#include "services/lifecycle/finish.h"

#include "platform/platform.h"
#include "services/input/pause.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/standard_output.h"
#include "services/screen/screen.h"

namespace lifecycle {
namespace {

bool finishing = false;

int exit_code_for(FinishKind kind) {
  return kind == FinishKind::report || kind == FinishKind::system_failure ? 1 : 0;
}

// Waits for one key from the queue; an end request also ends the wait. The
// watch takes a break key before the queue sees it, so the first break is
// lost as on the PC; a second one (Ctrl+C pressed again in the terminal)
// ends the wait.
void wait_for_any_key() {
  KeyWatch& watch = key_watch();
  bool break_seen = false;
  for (;;) {
    const uint32_t seen = platform::wake_count();
    if (platform::quit_requested() || platform::key_queue().pop()) return;
    if (watch.break_requested.exchange(false)) {
      if (break_seen) return;
      break_seen = true;
    }
    platform::wait(seen);
  }
}

// A short pause so that the keys still held from the stop are let go first:
// a timed wait of the platform, so that the page's browser goes on meanwhile
// and the keys it delivers then are thrown away below, as in the window.
void let_held_keys_go() {
  constexpr uint64_t pause_ns = 100'000'000;
  const uint64_t deadline = platform::steady_nanoseconds() + pause_ns;
  while (!platform::quit_requested() && platform::steady_nanoseconds() < deadline)
    platform::wait_until(platform::wake_count(), deadline);
}

void key_wait() {
  write_output_line_end();
  write_output("Hit any key to return to system");
  let_held_keys_go();
  platform::key_queue().discard();
  key_watch().break_requested.store(false);
  wait_for_any_key();
  write_output_line_end();
}

}  // namespace

void finish_program(FinishKind kind) {
  // A failure while finishing must not start the end again.
  if (finishing) platform::exit_program(1);
  finishing = true;

  const bool wants_key_wait = kind == FinishKind::break_stop || kind == FinishKind::report;
  if (wants_key_wait && platform::stdin_is_console() && platform::stdout_is_console()) key_wait();

  if (kind != FinishKind::system_failure) {
    const screen::ScreenState& s = screen::state();
    if (s.screen_used && s.mode != s.startup_mode.mode) screen::restore_startup_mode();
    remove_key_watch();
    input::remove_pause_notifications();
  }
  finishing = false;
  platform::exit_program(exit_code_for(kind));
}

void end_program() {
  finish_program(FinishKind::normal_end);
}

}  // namespace lifecycle
