// The process entry: the program runs on its own thread beside the window.
#include "platform/sdl/sdl_backend.h"
#include "services/lifecycle/lifecycle.h"

int main() {
  return platform::sdl::run(&lifecycle::program_start);
}
