// The process entry: hands the game to the start, which runs on the program
// thread beside the window.
#include "game/game.h"
#include "platform/sdl/sdl_backend.h"
#include "services/lifecycle/lifecycle.h"

int main() {
  return platform::sdl::run([] { lifecycle::program_start(game::module()); });
}
