// The page's program entry: hands the game to the start, which runs on the
// page's thread and yields to the browser at every wait. The page passes no
// command line: the walk runs at its default pace, and the record is kept in
// its default place, which in the page is the browser's storage.
#include <emscripten.h>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/web/web_backend.h"
#include "services/clock_random/pace.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"

int main() {
  clock_random::set_pace(clock_random::default_pace);
  record::keep_in_default_file();
  return platform::web::run([] { lifecycle::program_start(game::module()); });
}

// The line's height above the middle of the field, in pixels (its net
// up-steps), for the page's screen-reader region.
extern "C" EMSCRIPTEN_KEEPALIVE int mn_line_position() {
  return static_cast<int>(game::variables().position);
}
