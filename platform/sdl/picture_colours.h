#pragma once
// The indexed picture turned into 32-bit ARGB pixels for the window.

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace platform::sdl {

// One palette entry as an opaque ARGB8888 pixel.
uint32_t argb_from_rgb6(Rgb6 colour);

// Every pixel of `picture` through its palette; colour numbers above 15 use
// their low four bits, as the display's 16 colours do.
void convert_picture(const Picture& picture, std::vector<uint32_t>& argb);

}  // namespace platform::sdl
