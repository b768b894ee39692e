#pragma once
// The common end of every way out of the program.

namespace lifecycle {

enum class FinishKind {
  normal_end,      // the player declined another game
  break_stop,      // Ctrl+Break or Ctrl+C
  report,          // a numbered error or a fatal condition
  system_failure,  // a failure of the start-up checks
  quit_request,    // window closed or SIGTERM: at once, no key wait
};

[[noreturn]] void finish_program(FinishKind kind);

}  // namespace lifecycle
