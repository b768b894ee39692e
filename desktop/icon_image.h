#pragma once
// The icon cut from the game's picture: the field with its middle left out so
// that both marks fit a square, the game's pixels scaled up by a whole factor
// (nearest neighbour) so every line stays crisp at every size.

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace desktop {

// The narrowest cut that holds a mark with black beside it, and the largest
// icon drawn.
inline constexpr int smallest_cut = 24;
inline constexpr int largest_icon = 256;

// The whole factor for an icon of `size` pixels (smallest_cut to
// largest_icon): the largest that divides `size` and leaves a cut of at least
// smallest_cut game pixels, so small icons get thick lines and large ones see
// more black around the marks.
int icon_scale(int size);

// The icon of `size` x `size` pixels of `picture` (a picture of
// draw_game_picture) as 0xRRGGBB, row by row from the top.
std::vector<uint32_t> icon_pixels(const platform::Picture& picture, int size);

}  // namespace desktop
