#include "platform/sdl/event_loop.h"

#include <algorithm>
#include <optional>

#include "platform/backend.h"
#include "platform/presentation_pacing.h"
#include "platform/sdl/display_stall.h"
#include "platform/sdl/key_events.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/window_look.h"
#include "platform/sdl/window_title.h"
#include "platform/sdl/x11_errors.h"
#include "platform/title_notice.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep while nothing happens.
constexpr auto still_wait = std::chrono::milliseconds(1000);

// F2: the bell off or on, said for a moment in the title.
void toggle_bell() {
  const bool muted = !platform::bell_muted();
  platform::set_bell_muted(muted);
  window_look().settings.bell_muted = muted;
  show_title_notice(bell_notice(muted));
}

// F3: whole factors on or off, said for a moment in the title.
void toggle_whole_factors(Presenter& presenter) {
  toggle_fit();
  presenter.redraw = true;
  show_title_notice(fit_notice(picture_fit()));
}

void on_key_down(EventLoop& loop, const SDL_KeyboardEvent& event) {
  const KeyEffect effect = handle_key_down(loop.typing, event);
  if (event.repeat != 0) return;
  switch (effect) {
    case KeyEffect::full_screen_toggle:
      loop.full_screen_toggle_due = !loop.full_screen_toggle_due;
      break;
    case KeyEffect::bell_toggle:
      toggle_bell();
      break;
    case KeyEffect::fit_toggle:
      toggle_whole_factors(loop.presenter);
      break;
    case KeyEffect::delivered:
      break;
  }
}

void on_window_event(EventLoop& loop, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      // The window's contents may be lost or of the wrong size although the picture is unchanged.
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
  if (handle_gamepad_event(loop.gamepads, event)) return;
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

// How long to sleep: until the picture's next presentation or look
// (PresentationPacing), else until something happens (the quiet bell is
// closed on the next wake-up) or the title's notice goes, and no longer than
// the controllers' next reading while one is open. The time left is rounded
// up, so that no wake-up comes before it is due.
int wait_time(std::optional<Clock::time_point> picture, bool gamepads_open) {
  const auto until = [](Clock::time_point when, std::chrono::milliseconds longest) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), longest);
  };
  std::chrono::milliseconds wait = picture ? until(*picture, still_wait) : still_wait;
  if (const std::optional<Clock::time_point> notice_end = title_notice_end())
    wait = std::min(wait, until(*notice_end, still_wait));
  if (gamepads_open) wait = std::min(wait, gamepad_poll);
  return static_cast<int>(wait.count());
}

}  // namespace

void run_event_loop(EventLoop& loop, const std::atomic<bool>& program_ended) {
  PresentationPacing pacing(loop.window.refresh_period);
  start_gamepads(loop.gamepads);
  while (!program_ended.load()) {
    update_gamepads(loop.gamepads);
    SDL_Event event;
    const int wait =
        wait_time(pacing.next_wake(presentation_due(loop)), !loop.gamepads.open.empty());
    if (SDL_WaitEventTimeout(&event, wait) != 0) {
      handle_event(loop, event);
      while (SDL_PollEvent(&event) != 0) handle_event(loop, event);
    }
    if (loop.full_screen_toggle_due && !program_ended.load()) toggle_full_screen(loop.window);
    loop.full_screen_toggle_due = false;
    apply_requested_title(loop.window.window);
    close_quiet_bell(loop.bell);
    if (pacing.present_now(presentation_due(loop), Clock::now())) {
      loop.presentation_asked = false;
      pacing.presented(present_if_changed(loop.presenter), Clock::now());
    }
  }
  close_gamepads(loop.gamepads);
}

}  // namespace platform::sdl
