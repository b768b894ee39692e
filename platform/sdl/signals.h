#pragma once
// The process signals the program answers: SIGINT (Ctrl+C in the terminal
// that started it) is taken as Ctrl+Break, SIGTERM ends the program through
// its common end, SIGPIPE is ignored so that a closed output pipe only loses
// output. The handlers only set flags; the main thread acts on them.

namespace platform::sdl {

void install_signal_handlers();

// Main thread: delivers what the handlers noted since the last call.
void deliver_pending_signals();

}  // namespace platform::sdl
