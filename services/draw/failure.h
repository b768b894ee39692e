#pragma once
// The one way out of the drawing language when a command cannot be carried out.

#include "services/lifecycle/fatal_error.h"

namespace draw {

// Ends the program with `code`; the report shows what was drawn so far.
[[noreturn]] inline void fail(lifecycle::ErrorCode code) {
  lifecycle::raise_fatal_error(code);
}

}  // namespace draw
