#pragma once
// Opening and closing the real display: SDL's video, the window and its
// renderer, on the main thread. SDL's silent fallback to its offscreen driver
// is refused: with no display the program must learn that it has none.

#include <SDL_render.h>
#include <SDL_video.h>

#include <chrono>

namespace platform::sdl {

// The frame time assumed for a display that does not tell its own: 60 Hz.
inline constexpr std::chrono::microseconds usual_refresh_period{16667};

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::chrono::microseconds refresh_period = usual_refresh_period;  // the display's frame time
  int windowed_width = 0;  // the size to go back to after full screen
  int windowed_height = 0;
};

// Whether SDL may look for a display: a display server is named, or
// SDL_VIDEODRIVER chooses a driver (the offscreen and dummy drivers only so).
// Arguments are the environment's values, nullptr when unset.
bool display_expected(const char* video_driver, const char* x11_display,
                      const char* wayland_display);

// Starts SDL and opens the window; false when there is no display to be had.
bool open_window(Window& window);

// Alt+Enter: full screen on the window's display, or back to the window.
void toggle_full_screen(Window& window);

void close_window(Window& window);

}  // namespace platform::sdl
