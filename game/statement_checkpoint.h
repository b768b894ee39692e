#pragma once
// The start of a statement of the game's logic: its checkpoint.

#include <cstdint>

#include "services/lifecycle/lifecycle.h"

namespace game {

// Names the code position of the statement that follows (for reports), then
// runs its checkpoint: a pending break, hold or end request acts here.
inline void statement_checkpoint(uint16_t at) {
  lifecycle::set_code_site(at);
  lifecycle::line_checkpoint();
}

}  // namespace game
