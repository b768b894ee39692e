/*
 * Passes the program's calls to the one backend chosen by set_backend, and carries the backend's
 * events back. The deliver functions and request_quit first change shared state or run hooks, then
 * call wake, which raises the `wakes` count. A sleeper passes the count it read before looking for
 * work, so an event in between ends its sleep at once. Services such as start_display use the
 * backend without a null test, so it must be set first.
 */
#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "platform/backend.h"
#include "platform/lock_wait.h"

namespace platform {
namespace {

Backend* current_backend = nullptr;
KeyQueue the_key_queue;
std::atomic<KeyWatchHook> key_watch_hook{nullptr};
std::atomic<KeyDownHook> key_down_hook{nullptr};
std::atomic<TickHook> tick_hook{nullptr};
std::atomic<bool> quit{false};
std::atomic<bool> muted{false};
// Every wait sleeps on this pair, with a deadline or without.
std::mutex wake_lock;
std::condition_variable wake_signal;

// Without the lock, a waiter could test the old count and then miss the notify because it was not
// yet asleep.
void wake() {
  wakes.fetch_add(1, std::memory_order_acq_rel);
  // Taking the lock orders the bump before a waiter's test of it.
  { std::lock_guard guard(wake_lock); }
  wake_signal.notify_all();
  if (current_backend != nullptr) current_backend->woken();
}

}  // namespace

bool backend_watches_pictures = false;

Framebuffer the_framebuffer;
std::atomic<uint32_t> wakes{0};

// --- The services' side: each call goes to the backend in use. ---

bool start_display() {
  return current_backend->start_display();
}
bool can_show(int width, int height) {
  return current_backend->can_show(width, height);
}
void tell_backend_picture_changed() {
  current_backend->picture_changed();
}
KeyQueue& key_queue() {
  return the_key_queue;
}

void set_key_watch_hook(KeyWatchHook hook) {
  key_watch_hook.store(hook);
}
void set_key_down_hook(KeyDownHook hook) {
  key_down_hook.store(hook);
}
void set_tick_hook(TickHook hook) {
  tick_hook.store(hook);
}

void start_ticks() {
  current_backend->start_ticks();
}
void stop_ticks() {
  current_backend->stop_ticks();
}
TimeOfDay time_of_day() {
  return current_backend->time_of_day();
}
void bell() {
  if (!muted.load()) current_backend->bell();
}
void set_title(const std::string& title) {
  current_backend->set_title(title);
}

bool stdin_is_console() {
  return current_backend->stdin_is_console();
}
bool stdout_is_console() {
  return current_backend->stdout_is_console();
}
bool stdout_is_terminal() {
  return current_backend->stdout_is_terminal();
}
void write_stdout(uint8_t byte) {
  current_backend->write_stdout(byte);
}
StdinRead read_stdin(char* into, size_t size, uint32_t seen) {
  return current_backend->read_stdin(into, size, seen);
}

void wait(uint32_t seen) {
  current_backend->wait(seen);
}
uint64_t steady_nanoseconds() {
  return current_backend->steady_nanoseconds();
}
void wait_until(uint32_t seen, uint64_t deadline) {
  current_backend->wait_until(seen, deadline);
}
uint64_t refresh_nanoseconds() {
  return current_backend->refresh_nanoseconds();
}

void before_lock_wait() {
  if (current_backend != nullptr) current_backend->program_held_up();
}

bool random_bytes(uint8_t* into, size_t count) {
  return current_backend->random_bytes(into, count);
}

bool quit_requested() {
  return quit.load();
}
void exit_program(int code) {
  current_backend->exit_program(code);
  std::abort();  // not reached: no backend's exit_program returns
}

// --- The backends' side. ---

int run_to_end(void (*program)()) {
  // A ProgramExit thrown under `program` ends here with its code, once the stack has unwound.
  // Failures derived from std::exception give 1; other types pass through.
  try {
    program();
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "mind-nudge: %s\n", failure.what());
    return 1;
  }
}

uint64_t Backend::steady_nanoseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
void Backend::wait_until(uint32_t seen, uint64_t deadline) {
  sleep_until_woken_or(seen, deadline);
}
void Backend::exit_program(int code) {
  // Unwinds to run_to_end, so the call must be made beneath it, on the same thread.
  throw ProgramExit{code};
}

void set_backend(Backend* backend) {
  current_backend = backend;
  // The backend is asked once, here; an answer that changes later goes unseen until it is set
  // again.
  backend_watches_pictures = backend != nullptr && backend->watches_pictures();
}

// The down hook runs even for a key the watch took, and the wake comes last so that a woken
// program sees what the hooks did. Nothing is queued here: the caller gets the route.
KeyRoute deliver_key_down(const KeyDown& key) {
  KeyRoute route = KeyRoute::to_queue;
  if (KeyWatchHook watch = key_watch_hook.load()) route = watch(key);
  if (KeyDownHook down = key_down_hook.load()) down();
  wake();
  return route;
}

// With 15 keys waiting, a 16th is dropped and rings unless muted; the wake is sent either way.
void deliver_key(PcKey key) {
  if (!the_key_queue.push(key) && current_backend != nullptr && !muted.load())
    current_backend->bell();
  wake();
}

void deliver_tick() {
  if (TickHook tick = tick_hook.load()) tick();
  wake();
}

void request_quit() {
  // Set before the wake: a sleeper woken first could find no request and sleep again on the new
  // count.
  quit.store(true);
  wake();
}

void sleep_until_woken(uint32_t seen) {
  std::unique_lock guard(wake_lock);
  // With `seen` 7 and the count already 8 this returns without sleeping; a spurious wake-up at 7
  // sleeps on.
  wake_signal.wait(guard, [seen] { return wakes.load() != seen; });
}

void sleep_until_woken_or(uint32_t seen, uint64_t deadline) {
  // The deadline is on the same clock as Backend::steady_nanoseconds, and one already past does
  // not sleep.
  const std::chrono::steady_clock::time_point due{
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::nanoseconds(deadline))};
  std::unique_lock guard(wake_lock);
  wake_signal.wait_until(guard, due, [seen] { return wakes.load() != seen; });
}

void clear_quit_request() {
  quit.store(false);
}

void set_bell_muted(bool mute) {
  muted.store(mute);
}
bool bell_muted() {
  return muted.load();
}

}  // namespace platform
