#pragma once
// The main thread's loop while the program runs: SDL's events (keys, typed
// text, game controllers, the window), the bell's upkeep and the
// presentation, when the program asks for it (main_wake) or the window needs
// drawing again, once per display refresh at most. It sleeps in
// SDL_WaitEventTimeout between, until an event or a wake-up from main_wake
// arrives.

#include <SDL_events.h>

#include <atomic>

#include "platform/sdl/bell.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/key_events.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/window.h"

namespace platform::sdl {

struct EventLoop {
  Window& window;
  Presenter& presenter;
  Bell& bell;
  TypingState typing;
  Gamepads gamepads;
  // Alt+Enter was pressed an odd number of times since the last toggle.
  // Toggling takes SDL up to a tenth of a second (more without a window
  // manager), so the presses of one round of events make one toggle at most.
  bool full_screen_toggle_due = false;
  bool presentation_asked = false;  // the program asked for its picture to be shown
};

// Runs until `program_ended` is set (and MainWake::program_ended sent).
void run_event_loop(EventLoop& loop, const std::atomic<bool>& program_ended);

}  // namespace platform::sdl
