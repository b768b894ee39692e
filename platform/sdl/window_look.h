#pragma once
// What the window shows besides the picture, as the program asks before it
// runs: the icon task bars and window switchers show, the smallest size the
// text stays readable at, and whether the picture keeps whole factors.

#include <SDL_video.h>

#include <cstdint>
#include <span>

#include "platform/picture_layout.h"

namespace platform::sdl {

// Below this the text is unreadable and a field mark disappears.
inline constexpr Size smallest_window{320, 240};

struct WindowLook {
  std::span<const uint32_t> icon;  // icon_size x icon_size pixels, 0xRRGGBB row by row
  int icon_size = 0;               // 0: no icon
  bool whole_factors = false;      // the picture grows by whole factors only
};

// The one look of this run; set before run().
WindowLook& window_look();

// Gives a new window its icon, its icon name (its title) and its smallest size.
void apply_window_look(SDL_Window* window);

// How the picture grows, in a window and in full screen alike: filling the
// area at 4:3, or by whole factors only when they were asked for.
Fit picture_fit();

}  // namespace platform::sdl
