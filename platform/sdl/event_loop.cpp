#include "platform/sdl/event_loop.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/sdl/display_stall.h"
#include "platform/sdl/key_events.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/window_title.h"
#include "platform/sdl/x11_errors.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep while nothing happens.
constexpr auto still_wait = std::chrono::milliseconds(1000);

void on_key_down(EventLoop& loop, const SDL_KeyboardEvent& event) {
  if (handle_key_down(loop.typing, event) == KeyEffect::full_screen_toggle && event.repeat == 0)
    loop.full_screen_toggle_due = !loop.full_screen_toggle_due;
}

void on_window_event(EventLoop& loop, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      loop.presenter.redraw = true;
      break;
    default:
      break;
  }
}

void handle_event(EventLoop& loop, const SDL_Event& event) {
  if (const std::optional<MainWake> wake = take_main_wake(event)) {
    if (*wake == MainWake::picture_changed) loop.presentation_asked = true;
    return;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      on_key_down(loop, event.key);
      break;
    case SDL_TEXTINPUT:
      handle_text_input(loop.typing, event.text);
      break;
    case SDL_WINDOWEVENT:
      on_window_event(loop, event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      loop.presenter.redraw = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      release_textures(loop.presenter);
      break;
    case SDL_QUIT:
      request_end();
      break;
    case SDL_SYSWMEVENT:
      if (window_destroyed(*event.syswm.msg)) request_end();
      break;
    default:
      break;
  }
}

bool presentation_due(const EventLoop& loop) {
  return loop.presentation_asked || loop.presenter.redraw;
}

// How long to sleep: until a due presentation may come, else until
// something happens (the quiet bell is closed on the next wake-up). The time
// left is rounded up, so that no wake-up comes before it.
int wait_time(bool due, Clock::time_point allowed) {
  if (!due) return static_cast<int>(still_wait.count());
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(allowed - Clock::now());
  return static_cast<int>(std::max(left, std::chrono::milliseconds(0)).count());
}

}  // namespace

void run_event_loop(EventLoop& loop, const std::atomic<bool>& program_ended) {
  // Asks that come once a frame, a little early or late, are each shown at
  // once; more come together in one frame.
  const auto shortest_gap = loop.window.refresh_period * 3 / 4;
  Clock::time_point allowed = Clock::now();
  while (!program_ended.load()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_time(presentation_due(loop), allowed)) != 0) {
      handle_event(loop, event);
      while (SDL_PollEvent(&event) != 0) handle_event(loop, event);
    }
    if (loop.full_screen_toggle_due && !program_ended.load()) toggle_full_screen(loop.window);
    loop.full_screen_toggle_due = false;
    apply_requested_title(loop.window.window);
    close_quiet_bell(loop.bell);
    if (presentation_due(loop) && Clock::now() >= allowed) {
      loop.presentation_asked = false;
      if (present_if_changed(loop.presenter)) allowed = Clock::now() + shortest_gap;
    }
  }
}

}  // namespace platform::sdl
