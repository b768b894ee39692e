/*
 * Turns SDL's controller events into key presses for the program. A device-added event opens the
 * controller and files it under its instance id, the key shared by the map of open handles and the
 * map of stick states. Button and left-stick events then go through pad_button or stick_moved to
 * deliver_pad_press. start_gamepads comes first and close_gamepads last, on the same Gamepads.
 */
#include "platform/sdl/gamepads.h"

#include <SDL.h>

#include <optional>

namespace platform::sdl {
namespace {

std::optional<PadButton> pad_button(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::b;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::down;
    default:
      return std::nullopt;
  }
}

bool back_held(SDL_JoystickID which) {
  SDL_GameController* controller = SDL_GameControllerFromInstanceID(which);
  return controller != nullptr &&
         SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK) == 1;
}

void add(Gamepads& pads, int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // A controller reported twice is already in the map. SDL counts the opens of one device, so the
  // extra one is given back here and the first stays valid.
  if (!pads.open.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void remove(Gamepads& pads, SDL_JoystickID id) {
  const auto found = pads.open.find(id);
  if (found == pads.open.end()) return;
  SDL_GameControllerClose(found->second);
  pads.open.erase(found);
  pads.sticks.erase(id);
}

}  // namespace

void start_gamepads(Gamepads& pads) {
  // The event loop reads the controllers itself, so that SDL's wait for an
  // event sleeps instead of polling them every millisecond.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void update_gamepads(const Gamepads& pads) {
  if (pads.started) SDL_GameControllerUpdate();
}

bool handle_gamepad_event(Gamepads& pads, const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, for a removed one an instance id.
      add(pads, event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(pads, event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // A button without a PadButton, such as X or D-pad left, delivers nothing, but its event
      // still counts as taken.
      if (const std::optional<PadButton> button = pad_button(event.cbutton.button))
        deliver_pad_press(*button, back_held(event.cbutton.which));
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        if (const std::optional<PadButton> moved =
                stick_moved(pads.sticks[event.caxis.which], event.caxis.value))
          deliver_pad_press(*moved, false);
      }
      return true;
    default:
      return false;
  }
}

void close_gamepads(Gamepads& pads) {
  // The handles are closed while SDL's subsystem still runs, before it is stopped below.
  for (const auto& [id, controller] : pads.open) SDL_GameControllerClose(controller);
  pads.open.clear();
  pads.sticks.clear();
  if (pads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.started = false;
}

}  // namespace platform::sdl
