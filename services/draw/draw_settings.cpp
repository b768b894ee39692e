/*
 * Holds one shared DrawSettings object and puts it back to its defaults.
 */
#include "services/draw/draw.h"

namespace draw {

DrawSettings the_settings;

void reset_draw_settings() {
  the_settings = DrawSettings{};
}

}  // namespace draw
