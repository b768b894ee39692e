/*
 * Works out the 16 palette colours once per call, so that each pixel costs one table look-up, and
 * resizes `argb` to one entry per pixel.
 */
#include "platform/sdl/picture_colours.h"

#include <array>

namespace platform::sdl {

uint32_t argb_from_rgb6(Rgb6 colour) {
  return 0xFF000000u | rgb_from_rgb6(colour);
}

void convert_picture(const Picture& picture, std::vector<uint32_t>& argb) {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = argb_from_rgb6(picture.palette[i]);
  argb.resize(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) argb[i] = colours[picture.pixels[i] & 0x0F];
}

}  // namespace platform::sdl
