#pragma once
// The window's icon name, the name that task lists, pagers and a minimised
// window show (WM_ICON_NAME and _NET_WM_ICON_NAME under X11): SDL sets the
// title alone, and without an icon name they fall back to the window's class.

#include <SDL_video.h>

namespace platform::sdl {

// Main thread: gives the window `name` (UTF-8) as its icon name. Nothing
// under a video driver other than x11.
void set_icon_name(SDL_Window* window, const char* name);

}  // namespace platform::sdl
