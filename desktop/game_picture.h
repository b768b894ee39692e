#pragma once
// The game's field in the middle of a walk, drawn by the game's own services
// on the headless backend: the picture the icon is cut from.

#include <optional>

#include "platform/framebuffer.h"

namespace desktop {

// Where the field string puts its marks on the 640 x 480 screen: the column
// the walk runs in and the rows of the two marks, each 21 pixels wide.
inline constexpr int walk_column = 470;
inline constexpr int top_mark_row = 39;
inline constexpr int bottom_mark_row = 441;
inline constexpr int mark_width = 21;

// Draws mode 12's field and a fixed walk: up to one step below the top mark,
// down to one step above the bottom mark, then back to the middle, so the
// trace is cyan above the line's position and green below it. Empty when a
// service stopped the program.
std::optional<platform::Picture> draw_game_picture();

}  // namespace desktop
