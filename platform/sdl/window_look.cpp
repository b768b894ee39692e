/*
 * Holds the one look of the run and applies it to a window. Callers change the settings through
 * the reference handed out, so what is set before the window opens is what the fit functions and
 * the closing code later work on.
 */
#include "platform/sdl/window_look.h"

#include <SDL_surface.h>

#include "platform/sdl/icon_name.h"

namespace platform::sdl {
namespace {

WindowLook the_look;

void set_icon(SDL_Window* window, const WindowLook& look) {
  const size_t pixels = static_cast<size_t>(look.icon_size) * static_cast<size_t>(look.icon_size);
  // A side of 32 needs 1,024 pixels; a shorter span is left out whole, since SDL would read past
  // its end.
  if (look.icon_size <= 0 || look.icon.size() < pixels) return;
  // SDL only reads the pixels: the surface borrows them for the call.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(look.icon.data()), look.icon_size, look.icon_size, 32,
      look.icon_size * 4, SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

WindowLook& window_look() {
  return the_look;
}

void apply_window_look(SDL_Window* window) {
  SDL_SetWindowMinimumSize(window, smallest_window.width, smallest_window.height);
  set_icon(window, the_look);
  set_icon_name(window, SDL_GetWindowTitle(window));
}

Fit picture_fit() {
  return the_look.settings.fit;
}

void toggle_fit() {
  Fit& fit = the_look.settings.fit;
  fit = fit == Fit::whole_factors ? Fit::fill : Fit::whole_factors;
  the_look.fit_changed = true;
}

}  // namespace platform::sdl
