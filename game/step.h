#pragma once
// The start of a statement of the game's logic.

#include <cstdint>

#include "services/lifecycle/lifecycle.h"

namespace game {

// Names the code position of the operation that follows (for reports), then
// runs the statement's checkpoint.
inline void step(uint16_t at) {
  lifecycle::set_code_site(at);
  lifecycle::line_checkpoint();
}

}  // namespace game
