#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/picture_layout.h"
#include "platform/sdl/library_messages.h"
#include "platform/sdl/window_look.h"

namespace platform::sdl {
namespace {

bool is_set(const char* value) {
  return value != nullptr && *value != '\0';
}

// Measures the first display, less the space its desktop reserves for bars; 640 x 480 stands in
// when SDL cannot tell.
Size desktop_usable_size() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {640, 480};
  return {usable.w, usable.h};
}

// The frame time of the display the window is on.
std::chrono::microseconds display_refresh_period(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  // A rate of 0 means the display gives none, and would also divide by zero below. Whole
  // microseconds are kept: 60 Hz gives 16666, 144 Hz gives 6944. A failed display lookup has
  // already become display 0.
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return usual_refresh_period;
  return std::chrono::microseconds(1000000 / mode.refresh_rate);
}

// Whether the picture is to be drawn in software: SDL's software renderer
// is what was asked for (the run's own choice unless SDL_RENDER_DRIVER says
// otherwise).
bool software_drawing() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

// Tries a renderer synchronised to the display first, then the software one, then SDL's free
// choice; null only when all three fail.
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

// SDL's video on `drivers`, tried again after a short pause while the
// connection fails.
bool start_video(const std::string& drivers) {
  if (drivers.find("wayland") != std::string::npos) quiet_wayland_library();
  // Override priority is needed for the list to win over SDL_VIDEODRIVER in the environment, which
  // beats a hint of normal priority.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    // The last failure returns without a pause, so five attempts wait 4 x 125 ms, half a second in
    // all, besides the time SDL itself takes.
    if (attempt == display_attempts) return false;
    std::this_thread::sleep_for(display_retry_pause);
  }
}

// Always returns false, so a failing step can report and return in one statement. It reads SDL's
// last error, so call it before any other SDL call can replace that text.
bool refuse_display(const DisplayEnvironment& environment) {
  std::fprintf(stderr, "mind-nudge: cannot open a window on %s: %s\n",
               display_description(environment).c_str(), SDL_GetError());
  return false;
}

void add_variable(std::string& text, const char* name, const char* value) {
  if (!is_set(value)) return;
  if (!text.empty()) text += ", ";
  text += std::string(name) + "=" + value;
}

// The window's size at the start: the one kept from the last run, made to
// fit the desktop, or the largest whole factor that fits it.
Size start_size(const std::optional<Size>& kept, Size usable) {
  if (!kept) return initial_window_size(usable);
  return {
      std::clamp(kept->width, smallest_window.width, std::max(usable.width, smallest_window.width)),
      std::clamp(kept->height, smallest_window.height,
                 std::max(usable.height, smallest_window.height))};
}

}  // namespace

DisplayEnvironment display_environment() {
  return {std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

// An explicit driver wins outright, even with both displays named. Otherwise both give
// "x11,wayland", which SDL tries from left to right, and the comma is left out when wayland stands
// alone. A variable set to nothing counts as unset.
std::string video_drivers(const DisplayEnvironment& environment) {
  if (is_set(environment.video_driver)) return environment.video_driver;
  std::string drivers;
  // SDL's own order of preference.
  if (is_set(environment.x11_display)) drivers = "x11";
  if (is_set(environment.wayland_display)) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

std::string display_description(const DisplayEnvironment& environment) {
  std::string text;
  add_variable(text, "SDL_VIDEODRIVER", environment.video_driver);
  add_variable(text, "DISPLAY", environment.x11_display);
  add_variable(text, "WAYLAND_DISPLAY", environment.wayland_display);
  return text.empty() ? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" : text;
}

bool display_expected(const char* video_driver, const char* x11_display,
                      const char* wayland_display) {
  return !video_drivers({video_driver, x11_display, wayland_display}).empty();
}

bool open_window(Window& window) {
  const DisplayEnvironment environment = display_environment();
  if (!display_expected(environment.video_driver, environment.x11_display,
                        environment.wayland_display)) {
    std::fprintf(stderr, "mind-nudge: %s\n", display_description(environment).c_str());
    return false;
  }
  if (!start_video(video_drivers(environment))) return refuse_display(environment);
  const WindowSettings& settings = window_look().settings;
  const Size size = start_size(settings.window_size, desktop_usable_size());
  window.windowed_width = size.width;
  window.windowed_height = size.height;
  window.opened_size = size;
  window.window = SDL_CreateWindow(
      "Mind-Nudge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
          (settings.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window.window == nullptr) return refuse_display(environment);
  // The icon and the smallest size go on before the window is shown, so a
  // task bar never shows it without them.
  apply_window_look(window.window);
  SDL_ShowWindow(window.window);
  if (!software_drawing() || !open_x11_picture(window.x11, window.window))
    window.renderer = create_renderer(window.window);
  if (window.renderer == nullptr && window.x11.display == nullptr) {
    refuse_display(environment);
    close_window(window);
    return false;
  }
  window.refresh_period = display_refresh_period(window.window);
  SDL_StartTextInput();
  return true;
}

void toggle_full_screen(Window& window) {
  if ((SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    // The size must be saved before the switch, because afterwards SDL reports the full-screen
    // size. Leaving full screen relies on this saved pair.
    SDL_GetWindowSize(window.window, &window.windowed_width, &window.windowed_height);
    SDL_SetWindowFullscreen(window.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window.window, 0);
  // Without a window manager nothing restores the old size by itself.
  SDL_SetWindowSize(window.window, window.windowed_width, window.windowed_height);
}

void note_window_settings(const Window& window) {
  WindowSettings& settings = window_look().settings;
  settings.full_screen = (SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  Size size{window.windowed_width, window.windowed_height};
  if (!settings.full_screen) SDL_GetWindowSize(window.window, &size.width, &size.height);
  // A size the player never changed stays the start's own, which follows
  // the desktop.
  if (settings.window_size || size != window.opened_size) settings.window_size = size;
  window_look().shown = true;
}

void close_window(Window& window) {
  close_x11_picture(window.x11);
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.renderer = nullptr;
  window.window = nullptr;
}

}  // namespace platform::sdl
