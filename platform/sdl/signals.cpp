#include "platform/sdl/signals.h"

#include <atomic>
#include <csignal>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need lock-free flags");

std::atomic<bool> interrupt_noted{false};
std::atomic<bool> terminate_noted{false};

extern "C" void note_signal(int number) {
  if (number == SIGINT) interrupt_noted.store(true);
  if (number == SIGTERM) terminate_noted.store(true);
}

void handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  handle(SIGINT, note_signal);
  handle(SIGTERM, note_signal);
  handle(SIGPIPE, SIG_IGN);
}

void deliver_pending_signals() {
  if (interrupt_noted.exchange(false))
    platform::deliver_key_down(KeyDown{KeyKind::pause, true, false, false});
  if (terminate_noted.exchange(false)) platform::request_quit();
}

}  // namespace platform::sdl
