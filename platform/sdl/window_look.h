#pragma once
// What the window shows besides the picture, as the program asks before it
// runs: the icon task bars and window switchers show, the smallest size the
// text stays readable at, and the player's settings it starts with (its
// size, full screen, whether the picture keeps whole factors), which the
// main thread keeps up to date while it runs.

#include <SDL_video.h>

#include <cstdint>
#include <span>

#include "platform/picture_layout.h"
#include "platform/settings.h"

namespace platform::sdl {

// Below this the text is unreadable and a field mark disappears.
inline constexpr Size smallest_window{320, 240};

struct WindowLook {
  std::span<const uint32_t> icon;  // icon_size x icon_size pixels, 0xRRGGBB row by row
  int icon_size = 0;               // 0: no icon
  // At the start, as the settings file and the command line have them; at
  // the end, as the window has them (its size out of full screen).
  WindowSettings settings;
  bool fit_changed = false;  // the player changed the fit in the window (F3)
  bool shown = false;        // the window was opened
};

// The one look of this run; set before run().
WindowLook& window_look();

// Gives a new window its icon, its icon name (its title) and its smallest size.
void apply_window_look(SDL_Window* window);

// How the picture grows, in a window and in full screen alike: filling the
// area at 4:3, or by whole factors only when they were asked for.
Fit picture_fit();

// F3 in the window: whole factors on or off.
void toggle_fit();

}  // namespace platform::sdl
