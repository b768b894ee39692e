#pragma once
// Game controllers through SDL's game controller API, on the main thread:
// each one plugged in, at the start or later, is opened, one unplugged is
// closed, and their presses reach the program as keys (platform/gamepad.h).
// SDL reads the controllers only when asked (update_gamepads): the event
// loop asks at each wake-up, which comes often while a controller is open
// and once a second at most otherwise, when only a new one is looked for.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <chrono>
#include <map>

#include "platform/gamepad.h"

namespace platform::sdl {

// How often the controllers are read while one is open.
inline constexpr std::chrono::milliseconds gamepad_poll{10};

struct Gamepads {
  bool started = false;  // SDL's game controller API is up
  std::map<SDL_JoystickID, SDL_GameController*> open;
  std::map<SDL_JoystickID, PadStick> sticks;
};

// Starts SDL's game controller API; without it there are no controllers.
void start_gamepads(Gamepads& pads);

// Reads the controllers: their presses, and those plugged in or out, come
// as SDL's events.
void update_gamepads(const Gamepads& pads);

// Takes a controller's event; false for an event of another kind.
bool handle_gamepad_event(Gamepads& pads, const SDL_Event& event);

void close_gamepads(Gamepads& pads);

}  // namespace platform::sdl
