#pragma once
// Opening and closing the real display: SDL's video, the window and its
// renderer, on the main thread, the window opened with the player's kept
// settings (window_look.h). SDL's silent fallback to its offscreen driver
// is refused: with no display the program must learn that it has none.

#include <SDL_render.h>
#include <SDL_video.h>

#include <chrono>
#include <string>

#include "platform/picture_layout.h"
#include "platform/sdl/x11_picture.h"

namespace platform::sdl {

// The frame time assumed for a display that does not tell its own: 60 Hz.
inline constexpr std::chrono::microseconds usual_refresh_period{16667};

struct Window {
  SDL_Window* window = nullptr;
  // One of the two draws: the software picture under the x11 driver when no
  // other renderer is asked for (SDL_RENDER_DRIVER), else SDL's renderer.
  X11Picture x11;
  SDL_Renderer* renderer = nullptr;
  std::chrono::microseconds refresh_period = usual_refresh_period;  // the display's frame time
  int windowed_width = 0;  // the size to go back to after full screen
  int windowed_height = 0;
  Size opened_size;  // the size it opened at, out of full screen
};

// The variables that choose a display, as the environment has them (nullptr
// when unset).
struct DisplayEnvironment {
  const char* video_driver = nullptr;     // SDL_VIDEODRIVER
  const char* x11_display = nullptr;      // DISPLAY
  const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
};

DisplayEnvironment display_environment();

// The video drivers SDL may try, as SDL_VIDEODRIVER lists them: the ones it
// names when it is set; otherwise only drivers that show a window to a person
// and whose display is named (x11 for DISPLAY, wayland for WAYLAND_DISPLAY),
// never SDL's offscreen or dummy fallback. Empty when no display is named.
std::string video_drivers(const DisplayEnvironment& environment);

// The variables that named the display, "DISPLAY=:0" and the like, for a
// report; the missing ones when none is set.
std::string display_description(const DisplayEnvironment& environment);

// Whether SDL may look for a display: a display server is named, or
// SDL_VIDEODRIVER chooses a driver (the offscreen and dummy drivers only so).
// Arguments are the environment's values, nullptr when unset.
bool display_expected(const char* video_driver, const char* x11_display,
                      const char* wayland_display);

// How often, and how far apart, a failed connection to the display is tried
// again: a busy display server refuses connections now and then.
inline constexpr int display_attempts = 5;
inline constexpr std::chrono::milliseconds display_retry_pause{125};

// Starts SDL's video on one of video_drivers() and opens the window with
// what draws its picture; false when there is no display to be had, with the
// reason on standard error.
bool open_window(Window& window);

// Alt+Enter: full screen on the window's display, or back to the window.
void toggle_full_screen(Window& window);

// At the end: the window's size out of full screen, and whether it is in
// full screen, into the settings of window_look().
void note_window_settings(const Window& window);

void close_window(Window& window);

}  // namespace platform::sdl
