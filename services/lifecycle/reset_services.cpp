/*
 * Puts the services back to their starting state; program_start runs it before installing the key
 * watch and setting the labels, because it undoes both.
 */
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/draw/draw.h"
#include "services/input/pause.h"
#include "services/input/piped_input.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/line_labels.h"
#include "services/screen/screen.h"

namespace lifecycle {

void reset_services() {
  // Also clears a break or hold already noted, which would otherwise stop the new run at its first
  // checkpoint.
  remove_key_watch();
  set_line_labels({});
  set_code_site(0);
  screen::reset_screen_service();
  draw::reset_draw_settings();
  input::reset_pause_state();
  input::reset_piped_input();
  clock_random::reset_random_state();
  clock_random::restart_pace();  // the rate is the command line's and stays
  clock_random::reset_walk_clock();
}

}  // namespace lifecycle
