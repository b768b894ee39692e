/*
 * Checks the way from a palette picture to the window's pixels: where the picture is placed, how
 * it is scaled, how six-bit colours become 32-bit ones and which rows are marked as changed. The
 * layout and colour level tests are tables of results worked out beforehand. The scaling test
 * instead compares against SDL's own linear stretch of a picture made from a fixed random seed.
 * The last test installs the headless platform and draws on the shared framebuffer, and each of
 * its steps builds on the copy left by the step before.
 */
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/headless/headless.h"
#include "platform/picture_layout.h"
#include "platform/picture_scaling.h"
#include "platform/sdl/presenter.h"

namespace platform::sdl {
namespace {

TEST(PictureLayout, WindowStartsAtTheLargestWholeFactorThatFits) {
  struct Case {
    Size usable;
    Size window;
  };
  // The smaller of the two whole quotients decides: 1920 x 1050 holds 640 three times across but
  // 480 only twice down, hence 1280 x 960. Below a factor of one the width is rounded down first
  // and the height follows from it: 400 rows allow 533 columns, and 533 columns give 399 rows, not
  // 400.
  const Case cases[] = {
      {{1024, 768}, {640, 480}},
      {{1280, 960}, {1280, 960}},
      {{1920, 1050}, {1280, 960}},
      {{2560, 1440}, {1920, 1440}},
      {{3840, 2160}, {2560, 1920}},
      // Smaller than 640 x 480: the largest 4:3 size that fits.
      {{800, 400}, {533, 399}},
      {{600, 800}, {600, 450}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.usable.width << "x" << c.usable.height);
    EXPECT_EQ(initial_window_size(c.usable), c.window);
  }
}

TEST(PictureLayout, WholeFactorsPlaceAndScaleBothModes) {
  struct Case {
    const char* name;
    Size window;
    Size source;
    // The rectangle is x, y, width and height in window pixels, followed by the filter and the
    // size of the nearest prescale. That last size stays empty when the filter is nearest, as no
    // second step follows.
    PictureLayout layout;
  };
  // The rectangle is always 4:3, so a 320 x 200 source is stretched by different factors across
  // and down. At 640 x 480 these are 2 and 2.4; one of them is not whole, so the picture is first
  // enlarged by 2 and 2 to 640 x 400 and then stretched linearly. At 3200 x 2400 they are 10 and
  // 12, both whole, and nearest is enough. An empty source or window must still give a layout
  // rather than a division by zero.
  const Case cases[] = {
      {"mode 12 at k = 1", {640, 480}, {640, 480}, {{0, 0, 640, 480}, Filter::nearest, {}}},
      {"mode 12 at k = 2", {1280, 960}, {640, 480}, {{0, 0, 1280, 960}, Filter::nearest, {}}},
      {"mode 7 at k = 1: rows 2.4 pixels high",
       {640, 480},
       {320, 200},
       {{0, 0, 640, 480}, Filter::sharp_bilinear, {640, 400}}},
      {"mode 7 at k = 2",
       {1280, 960},
       {320, 200},
       {{0, 0, 1280, 960}, Filter::sharp_bilinear, {1280, 800}}},
      {"mode 7 at k = 5: whole factors 10 and 12",
       {3200, 2400},
       {320, 200},
       {{0, 0, 3200, 2400}, Filter::nearest, {}}},
      {"larger window: centred on black",
       {1000, 700},
       {640, 480},
       {{180, 110, 640, 480}, Filter::nearest, {}}},
      {"full screen 1920 x 1080",
       {1920, 1080},
       {640, 480},
       {{320, 60, 1280, 960}, Filter::nearest, {}}},
      {"smaller window: scaled down keeping 4:3",
       {400, 600},
       {640, 480},
       {{0, 150, 400, 300}, Filter::sharp_bilinear, {640, 480}}},
      {"mode 7 scaled down: rows 1.2 pixels high, from a prescale by 2",
       {320, 240},
       {320, 200},
       {{0, 0, 320, 240}, Filter::sharp_bilinear, {320, 400}}},
      {"start-up text screen", {640, 480}, {0, 0}, {{0, 0, 640, 480}, Filter::nearest, {}}},
      {"minimised window", {0, 0}, {640, 480}, {{0, 0, 0, 0}, Filter::nearest, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layout_picture(c.window, c.source, Fit::whole_factors), c.layout);
  }
}

TEST(PictureLayout, FillingTakesTheWholeHeightOrWidthAtFourToThree) {
  struct Case {
    const char* name;
    Size screen;
    Size source;
    PictureLayout layout;
  };
  // Here the limiting side decides the size, and each axis takes its own prescale. For 320 x 200
  // at 1440 x 1080 the factors are 4.5 and 5.4, so the prescale is by 4 and 5, to 1280 x 1000. A
  // factor between 1 and 2 is taken up to 2 instead of down to 1. Odd remainders round down: in
  // 1001 x 701 the picture is 934 x 700, and half of the 67 spare columns gives x = 33.
  const Case cases[] = {
      {"mode 12 on 1920 x 1080: a factor of 2.25",
       {1920, 1080},
       {640, 480},
       {{240, 0, 1440, 1080}, Filter::sharp_bilinear, {1280, 960}}},
      {"mode 7 on 1920 x 1080",
       {1920, 1080},
       {320, 200},
       {{240, 0, 1440, 1080}, Filter::sharp_bilinear, {1280, 1000}}},
      {"a whole factor stays nearest",
       {2560, 1440},
       {640, 480},
       {{320, 0, 1920, 1440}, Filter::nearest, {}}},
      {"a tall screen: the whole width",
       {1080, 1920},
       {640, 480},
       {{0, 555, 1080, 810}, Filter::sharp_bilinear, {1280, 960}}},
      {"1024 x 768: between 1x and 2x, a prescale by 2 and a step down",
       {1024, 768},
       {640, 480},
       {{0, 0, 1024, 768}, Filter::sharp_bilinear, {1280, 960}}},
      {"a 1001 x 701 window",
       {1001, 701},
       {640, 480},
       {{33, 0, 934, 700}, Filter::sharp_bilinear, {1280, 960}}},
      {"a wide window at k = 2: crisp, centred",
       {1380, 960},
       {640, 480},
       {{50, 0, 1280, 960}, Filter::nearest, {}}},
      {"a tall window at k = 2: crisp, centred",
       {1280, 1100},
       {640, 480},
       {{0, 70, 1280, 960}, Filter::nearest, {}}},
      {"mode 7 in a 1001 x 701 window",
       {1001, 701},
       {320, 200},
       {{33, 0, 934, 700}, Filter::sharp_bilinear, {640, 600}}},
      {"smaller than 640 x 480",
       {400, 400},
       {640, 480},
       {{0, 50, 400, 300}, Filter::sharp_bilinear, {640, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layout_picture(c.screen, c.source, Fit::fill), c.layout);
    // Whole factors only, as asked for on the command line; below 640 x 480
    // both fit alike.
    const Size whole = picture_size(c.screen, Fit::whole_factors);
    // Both sides must reach the base size for a whole factor to exist. The 400 x 400 case is the
    // one that takes the other branch.
    if (c.screen.width >= 640 && c.screen.height >= 480) {
      EXPECT_EQ(whole.width % 640, 0);
      EXPECT_EQ(whole.height % 480, 0);
    } else {
      EXPECT_EQ(whole, picture_size(c.screen, Fit::fill));
    }
  }
}

// An ARGB8888 surface of `size` whose pixels `pixels` holds row by row.
SDL_Surface* argb_surface(Size size, std::vector<uint32_t>& pixels) {
  // SDL uses the vector's memory in place, so the vector must outlive the surface and must not be
  // resized meanwhile. Freeing the surface leaves the pixels alone, which is how the test can read
  // the stretched result afterwards. The pitch is in bytes, four to a pixel.
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.width, size.height, 32,
                                            size.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

// The shared software scaling gives exactly what SDL's own renderer drew
// before it: SDL's linear stretch of the nearest prescale by the whole factor
// of prescale_factor, so that the window's pixels stay as they were wherever
// that factor did not change (everywhere but between 1x and 2x).
TEST(PictureScaling, MatchesSdlsLinearStretchOfTheWholeFactorPrescale) {
  // A fixed seed makes the same picture on every run, so a failure can be repeated.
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
    // The comparison is of whole 32-bit values, so both sides start from the same opaque alpha.
    for (uint32_t& colour : colours) colour |= 0xFF000000u;
    for (const Size target :
         {Size{640, 480}, Size{1280, 960}, Size{1440, 1080}, Size{1333, 1000}, Size{934, 700},
          Size{697, 523}, Size{1024, 768}, Size{400, 300}, Size{320, 240}, Size{1920, 1440}}) {
      SCOPED_TRACE(::testing::Message() << source.width << "x" << source.height << " to "
                                        << target.width << "x" << target.height);
      // The factors are taken per axis. From 320 x 200 to 934 x 700 they are 2 and 3, giving 640 x
      // 600.
      const Size prescaled{source.width * prescale_factor(source.width, target.width),
                           source.height * prescale_factor(source.height, target.height)};
      std::vector<uint32_t> large(static_cast<size_t>(prescaled.width * prescaled.height));
      // The nearest prescale, written out plainly. The division must come before the
      // multiplication by the source width, so that the row is a whole number first: with 200 rows
      // enlarged to 400, y = 3 gives row 1, and only then the offset 320.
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

      // The code under test starts from the small picture and the palette colours, not from the
      // enlarged copy SDL was given. The run covers all target rows, and the last argument is the
      // distance between output rows in pixels, not bytes.
      Scaling scaling;
      set_scaling(scaling, source, target);
      std::vector<uint32_t> scaled(expected.size());
      scale_rows(picture, colours, scaling, {0, target.height}, scaled.data(),
                 static_cast<size_t>(target.width));
      // Counting the differences gives one number on failure instead of a dump of two whole
      // pictures.
      size_t differing = 0;
      for (size_t i = 0; i < scaled.size(); ++i) differing += scaled[i] != expected[i];
      EXPECT_EQ(differing, 0u);
    }
  }
}

TEST(PictureColours, SixBitLevelsSpreadOverEightBits) {
  struct Case {
    uint8_t level;
    uint8_t expected;
  };
  // The top level must reach full brightness: shifting left by two alone would end at 252 for 63
  // and give 84 for 21, where 255 and 85 are expected.
  const Case cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const Case& c : cases) EXPECT_EQ(level_8bit(c.level), c.expected) << int{c.level};
}

TEST(PictureColours, ConvertsEveryPixelThroughThePalette) {
  Picture picture;
  picture.width = 3;
  picture.height = 1;
  picture.palette[0] = {0, 0, 0};
  picture.palette[5] = {42, 0, 42};
  picture.palette[15] = {63, 63, 63};
  picture.pixels = {5, 15, 0};
  // Five old values for a picture of three pixels: the conversion must also bring the vector to
  // the picture's size, or the last two would remain.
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
  // The sevens stand for pixels already converted. Row 1 of a picture two wide is elements 2 and
  // 3, and the rest must be left untouched.
  std::vector<uint32_t> argb(6, 7);
  convert_rows(picture, {1, 1}, argb);
  EXPECT_EQ(argb, (std::vector<uint32_t>{7, 7, 0xFFFFFFFF, 0xFFFFFFFF, 7, 7}));
}

TEST(PictureRows, ChangedRowsGroupIntoRuns) {
  struct Case {
    std::vector<uint8_t> changed;
    std::vector<std::pair<int, int>> runs;  // first row, count
  };
  // The last case ends inside a run, which must be closed at the end of the list although no
  // unchanged row follows it.
  const Case cases[] = {
      {{}, {}},
      {{0, 0, 0}, {}},
      {{1, 1, 1}, {{0, 3}}},
      {{0, 1, 1, 0, 1, 0, 0, 1, 1, 1}, {{1, 2}, {4, 1}, {7, 3}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> runs;
    for (const RowRun run : row_runs(c.changed)) runs.emplace_back(run.first, run.count);
    EXPECT_EQ(runs, c.runs);
  }
}

// The presenter's copy is brought up to date row by row: exactly the rows
// drawn on since are marked, and a new palette or size marks them all.
TEST(PictureRows, UpdatedCopyMarksTheChangedRows) {
  platform::headless::install();
  Framebuffer& frame = platform::framebuffer();
  frame.set_size(640, 480);
  Picture copy;
  std::vector<uint8_t> changed;
  // The copy starts empty, so its size differs from the frame's and every row counts as changed.
  EXPECT_TRUE(frame.update_copy(copy, changed));
  EXPECT_EQ(changed, std::vector<uint8_t>(480, 1));

  EXPECT_FALSE(frame.update_copy(copy, changed));
  EXPECT_EQ(changed, std::vector<uint8_t>(480, 0));

  // Columns 0 and 639 are the ends of a row, so a comparison that stops short of either would miss
  // them.
  frame.set(470, 100, 10);
  frame.set(0, 300, 11);
  frame.set(639, 301, 11);
  frame.set(5, 200, 0);  // the colour it has: no change
  // False does not mean that nothing changed: it says that size and palette are the same, and the
  // marks tell which rows differ.
  EXPECT_FALSE(frame.update_copy(copy, changed));
  std::vector<uint8_t> expected(480, 0);
  expected[100] = expected[300] = expected[301] = 1;
  EXPECT_EQ(changed, expected);
  Picture whole;
  frame.copy_to(whole);
  EXPECT_EQ(copy.pixels, whole.pixels);

  Palette palette{};
  palette[3] = {1, 2, 3};
  frame.set_palette(palette);
  // No pixel was drawn since the last update, so the new palette alone makes this true.
  EXPECT_TRUE(frame.update_copy(copy, changed));
  EXPECT_EQ(copy.palette, palette);
  frame.set_size(320, 200);
  EXPECT_TRUE(frame.update_copy(copy, changed));
  // The list of marks shrinks with the picture, from 480 entries to 200.
  EXPECT_EQ(changed, std::vector<uint8_t>(200, 1));
  EXPECT_EQ(copy.pixels.size(), 320u * 200u);
}

}  // namespace
}  // namespace platform::sdl
