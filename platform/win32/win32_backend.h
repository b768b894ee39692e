#pragma once
// The Windows machine: a Win32 window drawn with GDI for the picture and the
// keyboard, the system's wave output for the bell, a thread for the PC's
// timer tick, and the process's standard input and output. Built with
// MinGW-w64; needs nothing but the system's own libraries.
//
// Limitations: Alt with keypad digits does not compose character codes.

namespace platform::win32 {

// Opens the standard streams a program of the window subsystem lacks: the
// console it was started from, when there is one. Call first in main.
void attach_standard_streams();

// Runs the program on its own thread with the real window; returns the exit
// code. `whole_factors`: full screen enlarges by whole factors only.
int run(void (*program)(), bool whole_factors);

}  // namespace platform::win32
