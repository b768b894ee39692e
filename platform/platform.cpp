#include "platform/platform.h"

#include <atomic>

#include "platform/backend.h"

namespace platform {
namespace {

Backend* current_backend = nullptr;
Framebuffer the_framebuffer;
KeyQueue the_key_queue;
std::atomic<KeyWatchHook> key_watch_hook{nullptr};
std::atomic<KeyDownHook> key_down_hook{nullptr};
std::atomic<TickHook> tick_hook{nullptr};
std::atomic<bool> quit{false};
std::atomic<uint32_t> wakes{0};

void wake() {
  wakes.fetch_add(1, std::memory_order_acq_rel);
  wakes.notify_all();
}

}  // namespace

// --- The services' side: each call goes to the backend in use. ---

bool start_display() {
  return current_backend->start_display();
}
bool can_show(int width, int height) {
  return current_backend->can_show(width, height);
}
Framebuffer& framebuffer() {
  return the_framebuffer;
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
TimeOfDay time_of_day() {
  return current_backend->time_of_day();
}
void bell() {
  current_backend->bell();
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
std::optional<std::string> read_stdin_line() {
  return current_backend->read_stdin_line();
}

uint32_t wake_count() {
  return wakes.load(std::memory_order_acquire);
}
void wait(uint32_t seen) {
  current_backend->wait(seen);
}

bool quit_requested() {
  return quit.load();
}
void exit_program(int code) {
  throw ProgramExit{code};
}

// --- The backends' side. ---

void set_backend(Backend* backend) {
  current_backend = backend;
}

KeyRoute deliver_key_down(const KeyDown& key) {
  KeyRoute route = KeyRoute::to_queue;
  if (KeyWatchHook watch = key_watch_hook.load()) route = watch(key);
  if (KeyDownHook down = key_down_hook.load()) down();
  wake();
  return route;
}

void deliver_key(PcKey key) {
  if (!the_key_queue.push(key) && current_backend != nullptr) current_backend->bell();
  wake();
}

void deliver_tick() {
  if (TickHook tick = tick_hook.load()) tick();
  wake();
}

void request_quit() {
  quit.store(true);
  wake();
}

void sleep_until_woken(uint32_t seen) {
  wakes.wait(seen, std::memory_order_acquire);
}

void clear_quit_request() {
  quit.store(false);
}

}  // namespace platform
