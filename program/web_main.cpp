// The page's program entry: hands the game to the start, which runs on the
// page's thread and yields to the browser at every wait. The page passes no
// command line: the walk runs at its default pace.
#include "game/game.h"
#include "platform/web/web_backend.h"
#include "services/clock_random/pace.h"
#include "services/lifecycle/lifecycle.h"

int main() {
  clock_random::set_pace(clock_random::default_pace);
  return platform::web::run([] { lifecycle::program_start(game::module()); });
}
