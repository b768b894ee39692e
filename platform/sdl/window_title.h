#pragma once
// The window's title, asked for on the program thread and put on the window
// by the main thread, which alone may touch the window; and the window's
// own short notices after it ("bell off"), shown for a moment after the
// title.

#include <SDL_video.h>

#include <chrono>
#include <optional>
#include <string>

namespace platform::sdl {

// Any thread: the title the window should carry; wakes the main thread.
void request_title(const std::string& title);

// Main thread: " - `notice`" after the title for a moment
// (platform/title_notice.h).
void show_title_notice(const std::string& notice);

// Main thread: puts the title last asked for on the window, with the notice
// while it lasts, if that is new, and makes it the icon name too.
void apply_requested_title(SDL_Window* window);

// Main thread: when the notice shown goes; none while none is shown.
std::optional<std::chrono::steady_clock::time_point> title_notice_end();

}  // namespace platform::sdl
