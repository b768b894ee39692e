#pragma once
// Xlib's errors answered in the program's own words, where Xlib would print
// its request dump and end the process: the window destroyed by another
// client (xdotool windowclose), or the program's connection cut (xkill), is a
// close of the window; the X server going away ends the program with exit
// code 1 and one line on standard error; any error once the end has begun is
// ignored. Only under SDL's x11 driver: nothing happens under another one.

#include <SDL_video.h>

struct SDL_SysWMmsg;

namespace platform::sdl {

// Before SDL's video starts, so that SDL keeps these handlers as the ones to
// restore and to pass errors on to. `end_as_closed` asks the program to end
// as after a close, waits for it and returns its exit code.
void install_x11_error_handlers(int (*end_as_closed)());

// Main thread, once the window is open: watches it for its destruction.
void watch_x11_window(SDL_Window* window);

// Main thread, for each SDL_SYSWMEVENT: whether it says the window was destroyed.
bool window_destroyed(const SDL_SysWMmsg& message);

// At the end, before the window goes: later errors are ignored, and the loss
// of the connection ends the process with the program's own exit code.
void ignore_x11_errors();

}  // namespace platform::sdl
