#pragma once
// The window's title, asked for on the program thread and put on the window
// by the main thread, which alone may touch the window.

#include <SDL_video.h>

#include <string>

namespace platform::sdl {

// Any thread: the title the window should carry; wakes the main thread.
void request_title(const std::string& title);

// Main thread: puts the title last asked for on the window, if it is new, and
// makes it the icon name too.
void apply_requested_title(SDL_Window* window);

}  // namespace platform::sdl
