#pragma once
// The process signals the program answers, acted on at once whatever the
// threads are doing: SIGINT (Ctrl+C in the terminal that started it) is
// taken as Ctrl+Break; SIGTERM, and SIGHUP (the terminal went away), end the
// program through its common end; SIGPIPE is ignored, so that a closed output
// pipe only loses output. The handlers only write the signal's number into a
// pipe; a thread of its own reads it and delivers the signal to the program,
// which wakes from any wait.

namespace platform::sdl {

// Installs the handlers and starts the thread that delivers what they note.
void start_signal_watch();

// Ends that thread; signals that come later are noted and left alone. Called
// before the window goes, so that nothing reaches for it afterwards.
void stop_signal_watch();

}  // namespace platform::sdl
