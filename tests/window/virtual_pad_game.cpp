// The game with a game controller for the window tests: SDL's virtual
// joystick as a controller, plugged in, pressed and unplugged by the lines the
// test writes to the named pipe that the first argument names. The other
// arguments are the game's own. The lines:
//   plug                  a controller is plugged in (and opened by the game)
//   unplug                it is taken out
//   tap BUTTON            BUTTON (SDL's name: a, b, back, start, dpup, ...)
//                         goes down and up, each once the game has seen it
//   hold BUTTON           it goes down and stays
//   let BUTTON            it comes up
//   axis AXIS VALUE       the axis (leftx, lefty, ...) moves to VALUE
// Each step waits until the game has read it, so that none is lost between
// two of the game's readings of its controllers.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "program/run_command.h"

namespace {

using namespace std::chrono_literals;

// Waits for `done`, polling, for at most five seconds.
bool wait_for(const std::function<bool()>& done) {
  for (int waited = 0; waited < 500; ++waited) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

struct Pad {
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID id = -1;
};

void plug(Pad& pad) {
  SDL_VirtualJoystickDesc description{};
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  description.naxes = SDL_CONTROLLER_AXIS_MAX;
  description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  description.name = "Mind-Nudge test controller";
  const int index = SDL_JoystickAttachVirtualEx(&description);
  pad.id = SDL_JoystickGetDeviceInstanceID(index);
  pad.joystick = SDL_JoystickOpen(index);
  // The game opens it as a controller when it sees it come.
  if (!wait_for([&] { return SDL_GameControllerFromInstanceID(pad.id) != nullptr; }))
    std::fputs("virtual_pad_game: the game never opened the controller\n", stderr);
}

void unplug(Pad& pad) {
  SDL_JoystickClose(pad.joystick);
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) SDL_JoystickDetachVirtual(index);
  wait_for([&] { return SDL_GameControllerFromInstanceID(pad.id) == nullptr; });
  pad = {};
}

void set_button(const Pad& pad, const std::string& name, Uint8 value) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  SDL_JoystickSetVirtualButton(pad.joystick, button, value);
  if (!wait_for([&] { return SDL_JoystickGetButton(pad.joystick, button) == value; }))
    std::fprintf(stderr, "virtual_pad_game: the game never read %s\n", name.c_str());
}

void set_axis(const Pad& pad, const std::string& name, int value) {
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  const auto position = static_cast<Sint16>(value);
  SDL_JoystickSetVirtualAxis(pad.joystick, axis, position);
  if (!wait_for([&] { return SDL_JoystickGetAxis(pad.joystick, axis) == position; }))
    std::fprintf(stderr, "virtual_pad_game: the game never read %s\n", name.c_str());
}

void follow_the_test(const std::string& pipe) {
  std::ifstream steps(pipe);
  wait_for([] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; });
  Pad pad;
  for (std::string line; std::getline(steps, line);) {
    std::istringstream words(line);
    std::string step, name;
    int value = 0;
    words >> step >> name >> value;
    if (step == "plug") plug(pad);
    if (step == "unplug") unplug(pad);
    if (step == "tap" || step == "hold") set_button(pad, name, 1);
    if (step == "tap" || step == "let") set_button(pad, name, 0);
    if (step == "axis") set_axis(pad, name, value);
  }
}

int run_in_window(const program::CommandLine&, void (*program)()) {
  return platform::sdl::run(program);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::thread(follow_the_test, std::string(argv[1])).detach();
  return program::run_command(std::span<const char* const>(argv + 2, static_cast<size_t>(argc - 2)),
                              run_in_window);
}
