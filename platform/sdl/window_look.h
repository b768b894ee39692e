#pragma once
// What the window shows besides the picture, as the program asks before it
// runs: the icon task bars and window switchers show, the smallest size the
// text stays readable at, and whether full screen keeps whole factors.

#include <SDL_video.h>

#include <cstdint>
#include <span>

#include "platform/sdl/picture_layout.h"

namespace platform::sdl {

// Below this the text is unreadable and a field mark disappears.
inline constexpr Size smallest_window{320, 240};

struct WindowLook {
  std::span<const uint32_t> icon;  // icon_size x icon_size pixels, 0xRRGGBB row by row
  int icon_size = 0;               // 0: no icon
  bool whole_factors = false;      // full screen enlarges by whole factors only
};

// The one look of this run; set before run().
WindowLook& window_look();

// Gives a new window its icon, its icon name (its title) and its smallest size.
void apply_window_look(SDL_Window* window);

// How the picture grows in `window` now: filling the screen in full screen
// (unless whole factors were asked for), by whole factors in a window.
Fit picture_fit(SDL_Window* window);

}  // namespace platform::sdl
