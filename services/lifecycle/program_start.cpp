#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/input/pause.h"
#include "services/input/piped_input.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/line_labels.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"

namespace lifecycle {

void reset_services() {
  remove_key_watch();
  set_line_labels({});
  set_code_site(0);
  screen::reset_screen_service();  // with the pen and its drawing settings
  input::reset_pause_state();
  input::reset_piped_input();
  clock_random::reset_random_state();
  clock_random::restart_pace();  // the rate is the command line's and stays
  clock_random::reset_walk_clock();
}

// On Linux the version checks, the memory set-up and the interrupt traps of a
// DOS program have no counterpart: the process starts with its stack, memory
// and floating point ready, and the text store grows as it needs. What is left
// is the display and keyboard set-up, the console tests (made by the backend
// when it starts), the keyboard watch and the services.
void program_start(const GameModule& game) {
  reset_services();
  game.reset_variables();
  if (!platform::start_display())
    stops::raise_fatal_error(stops::ErrorCode::runtime_initialization);
  install_key_watch();
  set_line_labels(game.line_labels);
  game.main();
  // The game leaves through end_program; a main that returns ends normally.
  end_program();
}

}  // namespace lifecycle
