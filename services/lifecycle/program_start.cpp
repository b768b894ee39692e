#include "platform/platform.h"
#include "services/lifecycle/fatal_error.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/line_labels.h"

namespace lifecycle {

// On Linux the version checks, the memory set-up and the interrupt traps of a
// DOS program have no counterpart: the process starts with its stack, memory
// and floating point ready, and the text store grows as it needs. What is left
// is the display and keyboard set-up, the console tests (made by the backend
// when it starts), the keyboard watch and the services.
void program_start(const GameModule& game) {
  reset_services();
  game.reset_variables();
  if (!platform::start_display()) raise_fatal_error(ErrorCode::runtime_initialization);
  install_key_watch();
  set_line_labels(game.line_labels);
  game.main();
  // The game leaves through end_program; a main that returns ends normally.
  end_program();
}

}  // namespace lifecycle
