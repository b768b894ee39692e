#pragma once
// The Windows machine: a Win32 window drawn with GDI for the picture and the
// keyboard, the system's wave output for the bell, a thread for the PC's
// timer tick, and the process's standard input and output. Built with
// MinGW-w64; needs nothing but the system's own libraries.
//
// Limitations: Alt with keypad digits does not compose character codes.

#include "platform/settings.h"

namespace platform::win32 {

// The settings the window runs with: at its start as the settings file and
// the command line have them, at its end as the window has them.
struct WindowRun {
  WindowSettings settings;
  bool fit_changed = false;  // the player changed the fit in the window (F3)
  bool shown = false;        // the window was opened
};

// Opens the standard streams a program of the window subsystem lacks: the
// console it was started from, when there is one. Call first in main.
void attach_standard_streams();

// Runs the program on its own thread with the real window, as `window`
// asks; returns the exit code, and leaves in `window` what it ended with.
int run(void (*program)(), WindowRun& window);

}  // namespace platform::win32
