#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/picture_layout.h"
#include "platform/sdl/window_look.h"

namespace platform::sdl {
namespace {

bool is_set(const char* value) {
  return value != nullptr && *value != '\0';
}

Size desktop_usable_size() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {640, 480};
  return {usable.w, usable.h};
}

// The frame time of the display the window is on.
std::chrono::microseconds display_refresh_period(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return usual_refresh_period;
  return std::chrono::microseconds(1000000 / mode.refresh_rate);
}

SDL_Renderer* create_renderer(SDL_Window* window) {
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC))
    return renderer;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
    return renderer;
  // A video driver without a native window surface cannot host the software
  // renderer: let SDL pick whatever renderer that driver has.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace

bool display_expected(const char* video_driver, const char* x11_display,
                      const char* wayland_display) {
  return is_set(video_driver) || is_set(x11_display) || is_set(wayland_display);
}

bool open_window(Window& window) {
  if (!display_expected(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                        std::getenv("WAYLAND_DISPLAY")))
    return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  const Size size = initial_window_size(desktop_usable_size());
  window.window =
      SDL_CreateWindow("Mind-Nudge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window.window == nullptr) return false;
  window.renderer = create_renderer(window.window);
  if (window.renderer == nullptr) {
    close_window(window);
    return false;
  }
  apply_window_look(window.window);
  window.refresh_period = display_refresh_period(window.window);
  SDL_StartTextInput();
  return true;
}

void toggle_full_screen(Window& window) {
  if ((SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_GetWindowSize(window.window, &window.windowed_width, &window.windowed_height);
    SDL_SetWindowFullscreen(window.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window.window, 0);
  // Without a window manager nothing restores the old size by itself.
  SDL_SetWindowSize(window.window, window.windowed_width, window.windowed_height);
}

void close_window(Window& window) {
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.renderer = nullptr;
  window.window = nullptr;
}

}  // namespace platform::sdl
