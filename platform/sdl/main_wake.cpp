/*
 * Posts reasons for waking as one registered SDL event type and reads them back, with two atomics
 * shared between threads so that repeated picture changes do not pile up in the queue.
 */
#include "platform/sdl/main_wake.h"

#include <atomic>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

// All ones stands for nothing shown yet, so version 0 already counts as new.
std::atomic<uint64_t> presented_version{~uint64_t{0}};
std::atomic<bool> presentation_requested{false};

Uint32 wake_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

}  // namespace

void wake_main_thread(MainWake reason) {
  SDL_Event event{};
  event.type = wake_event_type();
  event.user.code = static_cast<Sint32>(reason);
  SDL_PushEvent(&event);
}

void request_presentation() {
  if (platform::framebuffer().version() == presented_version.load()) return;
  if (!presentation_requested.exchange(true)) wake_main_thread(MainWake::picture_changed);
}

std::optional<MainWake> take_main_wake(const SDL_Event& event) {
  if (event.type != wake_event_type()) return std::nullopt;
  const auto reason = static_cast<MainWake>(event.user.code);
  // Cleared as the event is taken, so a change from here on queues a fresh wake-up.
  if (reason == MainWake::picture_changed) presentation_requested.store(false);
  return reason;
}

void note_presented(uint64_t version) {
  presented_version.store(version);
}

}  // namespace platform::sdl
