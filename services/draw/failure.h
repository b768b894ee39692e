#pragma once
// The one way out of the drawing language when a command cannot be carried out.

#include "services/lifecycle/fatal_error.h"

namespace draw {

// Shows what was drawn so far and ends the program with `code`.
[[noreturn]] void fail(lifecycle::ErrorCode code);

}  // namespace draw
