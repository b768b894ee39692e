// Where the picture goes in a window or on a screen: 4:3, by whole factors
// or filling, and the filter and prescale each size takes.

#include "platform/picture_layout.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PictureLayout, WindowStartsAtTheLargestWholeFactorThatFits) {
  struct Case {
    Size usable;
    Size window;
  };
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

// Each expected layout gives the rectangle as x, y, width, height, then the filter, then the
// prescale size, which stays empty with the nearest filter. Centring halves the room left over:
// 1000 x 700 around 640 x 480 leaves 360 and 220, hence 180 and 110.
TEST(PictureLayout, WholeFactorsPlaceAndScaleBothModes) {
  struct Case {
    const char* name;
    Size window;
    Size source;
    PictureLayout layout;
  };
  // The filter depends on the scale of each axis, not on the window's factor k. 320 x 200 at 640 x
  // 480 grows by 2 and 2.4, so it takes the sharp filter from a 2 x 2 prescale, 640 x 400; only at
  // k = 5, with 10 and 12, are both scales whole. The two rows with a zero size must still give a
  // plain nearest layout, although no scale can be worked out from them.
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

// The shorter axis sets the size: on 1920 x 1080 the width is 1080 * 4 / 3 = 1440, leaving 240 on
// each side. The prescale takes the whole part of each scale, so 320 x 200 at 4.5 and 5.4 becomes
// 1280 x 1000, but a scale between 1 and 2 is taken up to 2. An odd remainder rounds down: 1001 -
// 934 = 67 puts the picture at x = 33.
TEST(PictureLayout, FillingTakesTheWholeHeightOrWidthAtFourToThree) {
  struct Case {
    const char* name;
    Size screen;
    Size source;
    PictureLayout layout;
  };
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
    if (c.screen.width >= 640 && c.screen.height >= 480) {
      EXPECT_EQ(whole.width % 640, 0);
      EXPECT_EQ(whole.height % 480, 0);
    } else {
      // Only the 400 x 400 screen comes here: no whole factor fits, so both fits shrink the
      // picture to 400 x 300.
      EXPECT_EQ(whole, picture_size(c.screen, Fit::fill));
    }
  }
}

}  // namespace
}  // namespace platform
