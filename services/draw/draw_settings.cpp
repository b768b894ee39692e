/*
 * Keeps one shared DrawSettings; a reset assigns defaults in place, so references stay valid.
 */
#include "services/draw/draw.h"

namespace draw {

namespace {
DrawSettings the_settings;
}

DrawSettings& settings() {
  return the_settings;
}

void reset_draw_settings() {
  the_settings = DrawSettings{};
}

}  // namespace draw
