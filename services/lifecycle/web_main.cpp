// The page's program entry: hands the game to the start, which runs on the
// page's thread and yields to the browser at every wait. The page passes no
// command line.
#include "game/game.h"
#include "platform/web/web_backend.h"
#include "services/lifecycle/lifecycle.h"

int main() {
  return platform::web::run([] { lifecycle::program_start(game::module()); });
}
