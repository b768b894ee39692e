// The SDL presenter's pictures: the colours it uploads, and the shared
// scaling against SDL's own linear stretch, which the window drew with before.

#include "platform/sdl/presenter.h"

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/picture_layout.h"
#include "platform/picture_scaling.h"

namespace platform::sdl {
namespace {

// An ARGB8888 surface of `size` whose pixels `pixels` holds row by row.
SDL_Surface* argb_surface(Size size, std::vector<uint32_t>& pixels) {
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.width, size.height, 32,
                                            size.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

// The shared software scaling gives exactly what SDL's own renderer drew
// before it: SDL's linear stretch of the nearest prescale by the whole factor
// of prescale_factor, so that the window's pixels stay as they were wherever
// that factor did not change (everywhere but between 1x and 2x).
TEST(PictureScaling, MatchesSdlsLinearStretchOfTheWholeFactorPrescale) {
  std::mt19937 random(5);
  for (const Size source : {Size{320, 200}, Size{640, 480}}) {
    Picture picture;
    picture.width = source.width;
    picture.height = source.height;
    for (Rgb6& entry : picture.palette)
      entry = {static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64),
               static_cast<uint8_t>(random() % 64)};
    picture.pixels.resize(static_cast<size_t>(source.width * source.height));
    // Runs of one colour, as the game's pictures have, with single pixels among them.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
      picture.pixels[i] =
          random() % 3 == 0 || i == 0 ? static_cast<uint8_t>(random() % 16) : picture.pixels[i - 1];
    PixelColours colours = xrgb_colours(picture.palette);
    for (uint32_t& colour : colours) colour |= 0xFF000000u;
    for (const Size target :
         {Size{640, 480}, Size{1280, 960}, Size{1440, 1080}, Size{1333, 1000}, Size{934, 700},
          Size{697, 523}, Size{1024, 768}, Size{400, 300}, Size{320, 240}, Size{1920, 1440}}) {
      SCOPED_TRACE(::testing::Message() << source.width << "x" << source.height << " to "
                                        << target.width << "x" << target.height);
      const Size prescaled{source.width * prescale_factor(source.width, target.width),
                           source.height * prescale_factor(source.height, target.height)};
      std::vector<uint32_t> large(static_cast<size_t>(prescaled.width * prescaled.height));
      for (int y = 0; y < prescaled.height; ++y)
        for (int x = 0; x < prescaled.width; ++x)
          large[static_cast<size_t>(y * prescaled.width + x)] =
              colours[picture.pixels[static_cast<size_t>(y * source.height / prescaled.height *
                                                             source.width +
                                                         x * source.width / prescaled.width)]];
      std::vector<uint32_t> expected(static_cast<size_t>(target.width * target.height));
      SDL_Surface* from = argb_surface(prescaled, large);
      SDL_Surface* to = argb_surface(target, expected);
      ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
      SDL_FreeSurface(from);
      SDL_FreeSurface(to);

      Scaling scaling;
      set_scaling(scaling, source, target);
      std::vector<uint32_t> scaled(expected.size());
      scale_rows(picture, colours, scaling, {0, target.height}, scaled.data(),
                 static_cast<size_t>(target.width));
      size_t differing = 0;
      for (size_t i = 0; i < scaled.size(); ++i) differing += scaled[i] != expected[i];
      EXPECT_EQ(differing, 0u);
    }
  }
}

TEST(PictureColours, ConvertsEveryPixelThroughThePalette) {
  Picture picture;
  picture.width = 3;
  picture.height = 1;
  picture.palette[0] = {0, 0, 0};
  picture.palette[5] = {42, 0, 42};
  picture.palette[15] = {63, 63, 63};
  picture.pixels = {5, 15, 0};
  std::vector<uint32_t> argb{1, 2, 3, 4, 5};
  convert_picture(picture, argb);
  EXPECT_EQ(argb, (std::vector<uint32_t>{0xFFAA00AA, 0xFFFFFFFF, 0xFF000000}));
}

TEST(PictureColours, ConvertsOnlyTheRowsOfTheRun) {
  Picture picture;
  picture.width = 2;
  picture.height = 3;
  picture.palette[1] = {63, 63, 63};
  picture.pixels = {1, 1, 1, 1, 1, 1};
  std::vector<uint32_t> argb(6, 7);
  convert_rows(picture, {1, 1}, argb);
  EXPECT_EQ(argb, (std::vector<uint32_t>{7, 7, 0xFFFFFFFF, 0xFFFFFFFF, 7, 7}));
}

}  // namespace
}  // namespace platform::sdl
