#include "platform/sdl/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl/display_stall.h"

namespace platform::sdl {
namespace {

// What the watch thread reads: a signal's number, or this to stop.
constexpr unsigned char stop_watch = 0;

int noted_signals[2] = {-1, -1};  // the pipe from the handlers to the watch thread
// Never destroyed by the process's exit: a library that calls exit() while
// the thread runs must not end in std::terminate.
std::thread* watch_thread = nullptr;

extern "C" void note_signal(int number) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(number);
  // A full pipe (a flood of signals, thousands unread) drops this one.
  [[maybe_unused]] const ssize_t written = write(noted_signals[1], &byte, 1);
  errno = saved_errno;
}

void handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

void deliver_signal(int number) {
  if (number == SIGINT) {
    platform::deliver_key_down(KeyDown{KeyKind::pause, true, false, false});
  } else {
    request_end();
  }
}

void watch_signals() {
  for (;;) {
    unsigned char byte = stop_watch;
    const ssize_t count = read(noted_signals[0], &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0 || byte == stop_watch) return;
    deliver_signal(byte);
  }
}

}  // namespace

void start_signal_watch() {
  handle(SIGPIPE, SIG_IGN);
  if (watch_thread != nullptr) return;
  // Without the pipe the signals keep their usual effect.
  if (noted_signals[0] < 0 && pipe2(noted_signals, O_CLOEXEC) != 0) return;
  fcntl(noted_signals[1], F_SETFL, O_NONBLOCK);  // a handler never blocks
  watch_thread = new std::thread(watch_signals);
  handle(SIGINT, note_signal);
  handle(SIGTERM, note_signal);
  handle(SIGHUP, note_signal);
}

void stop_signal_watch() {
  if (watch_thread == nullptr) return;
  const unsigned char byte = stop_watch;
  // The pipe has room as soon as the thread reads what the handlers wrote.
  ssize_t written = 0;
  while ((written = write(noted_signals[1], &byte, 1)) != 1 && errno == EAGAIN)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (written == 1) {
    watch_thread->join();
  } else {
    watch_thread->detach();
  }
  delete watch_thread;
  watch_thread = nullptr;
}

}  // namespace platform::sdl
