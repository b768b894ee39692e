// The page's program entry: hands the game to the start, which runs on the
// page's thread and yields to the browser at every wait. The page passes no
// command line: the walk runs at its default pace, and the record is kept in
// its default place, which in the page is the browser's storage. The page's
// record panel may declare a session, as --session=N does, between any two
// answers.
#include <emscripten.h>

#include "game/game.h"
#include "game/game_variables.h"
#include "platform/web/web_backend.h"
#include "services/clock_random/pace.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"

extern "C" {

// Declares a session of `games` games; 0 while one is under way.
EMSCRIPTEN_KEEPALIVE int mn_declare_session(int games) {
  return record::declare_session(games) ? 1 : 0;
}

// The declared session's length (0 without one) and its games played so far.
EMSCRIPTEN_KEEPALIVE int mn_session_length() {
  return record::session_tally().session_length;
}
EMSCRIPTEN_KEEPALIVE int mn_session_played() {
  return record::session_tally().session_played;
}

}  // extern "C"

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
