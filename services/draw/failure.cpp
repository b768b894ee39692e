/*
 * Marks the picture changed before raising the fatal error with the caller's code.
 */
#include "services/draw/failure.h"

#include "services/screen/screen.h"

namespace draw {

void fail(lifecycle::ErrorCode code) {
  screen::picture_changed();
  lifecycle::raise_fatal_error(code);
}

}  // namespace draw
