#pragma once
// The real machine: an SDL2 window for the picture, the keyboard and the bell,
// a thread for the PC's timer tick, and the process's standard input and
// output. Needs SDL2 (2.26) and a display server (X11 or Wayland); without a
// display the program still runs far enough to report that it has none.
//
// Limitations: Alt with keypad digits does not compose character codes; full
// screen needs a window manager.

namespace platform::sdl {

// Runs the program on its own thread with the real window, as window_look()
// asks; returns the exit code. window_look() then holds the settings the
// window ended with.
int run(void (*program)());

}  // namespace platform::sdl
