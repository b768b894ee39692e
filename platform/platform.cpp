#include "platform/platform.h"

#include <cstdlib>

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

}  // namespace

Backend& backend() {
  return *current_backend;
}
void set_backend(Backend* backend) {
  current_backend = backend;
}
void exit_program(int code) {
  current_backend->exit(code);
  std::abort();  // a backend's exit does not return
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

bool quit_requested() {
  return quit.load();
}
void clear_quit_request() {
  quit.store(false);
}

uint32_t wake_count() {
  return wakes.load(std::memory_order_acquire);
}

void wake() {
  wakes.fetch_add(1, std::memory_order_acq_rel);
  wakes.notify_all();
}

std::atomic<uint32_t>& wake_counter() {
  return wakes;
}

}  // namespace platform
