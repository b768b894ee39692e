#include "platform/platform.h"
#include "services/screen/screen.h"

namespace screen {

ScreenState the_state;

void reset_screen_service() {
  // The start-up screen is the system's 80 x 25 text screen with the cursor
  // at its top-left corner; it is shown black.
  the_state = ScreenState{};
  the_state.cursor_row = the_state.startup_mode.cursor_row;
  the_state.cursor_column = the_state.startup_mode.cursor_column;
  platform::framebuffer().set_size(0, 0);
}

}  // namespace screen
