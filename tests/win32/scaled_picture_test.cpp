#include "platform/win32/scaled_picture.h"

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

// A picture of `width` x `height` whose pixel (x, y) has colour `colour(x, y)`.
template <class Colour>
Picture picture_of(int width, int height, Colour colour) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.palette[0] = {0, 0, 0};
  picture.palette[15] = {63, 63, 63};
  picture.palette[4] = {42, 0, 0};
  // Pixels are palette indices, so a colour function should return 0, 4 or 15, the entries set
  // above.
  picture.pixels.resize(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(colour(x, y));
  return picture;
}

ScaledPicture scaled(const Picture& picture, int width, int height) {
  ScaledPicture out;
  set_scale(out, picture.width, picture.height, width, height);
  // No row is flagged, so it is the true passed to scale_rows that makes it fill the whole output.
  std::vector<uint8_t> changed(static_cast<size_t>(picture.height), 0), changed_target;
  scale_rows(picture, changed, true, out, changed_target);
  return out;
}

uint32_t at(const ScaledPicture& scaled, int x, int y) {
  return scaled.pixels[static_cast<size_t>(y * scaled.width + x)];
}

TEST(ScaledPicture, WholeFactorsMakeEveryPixelABlock) {
  const Picture checker = picture_of(8, 6, [](int x, int y) { return (x + y) % 2 ? 15 : 0; });
  const ScaledPicture big = scaled(checker, 24, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(at(big, x, y), ((x / 3 + y / 3) % 2) ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST(ScaledPicture, AFractionalFactorBlendsOnlyAtTheEdgesOfPrescaledPixels) {
  // 2 rows to 5: a prescale by 2, then a step of 1.25; the rows keep their colour
  // but for one blended row where they meet.
  const Picture rows = picture_of(1, 2, [](int, int y) { return y == 0 ? 15 : 0; });
  const ScaledPicture tall = scaled(rows, 1, 5);
  EXPECT_EQ(at(tall, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(at(tall, 0, 1), 0xFFFFFFu);
  // Row 2 of 5 has its centre at 2.5 / 5, exactly half the height, where the white source row
  // meets the black one. It must therefore be neither colour.
  EXPECT_NE(at(tall, 0, 2), 0xFFFFFFu);
  EXPECT_NE(at(tall, 0, 2), 0u);
  EXPECT_EQ(at(tall, 0, 3), 0u);
  EXPECT_EQ(at(tall, 0, 4), 0u);
}

TEST(ScaledPicture, TheTitlesRowsKeepTheirHeightAtTheWindowsSize) {
  // 320 x 200 shown at 640 x 480: columns double exactly, rows grow 2.4 times.
  // Every row of the title keeps rows of its own colour; blends lie only
  // where two rows meet.
  const Picture title = picture_of(320, 200, [](int, int y) { return y % 2 ? 4 : 0; });
  const ScaledPicture shown = scaled(title, 640, 480);
  int runs = 0;
  // Neither of the two pure colours, so the first pure row always counts as a new run.
  uint32_t last_pure = 1;
  for (int y = 0; y < 480; ++y) {
    const uint32_t colour = at(shown, 0, y);
    EXPECT_EQ(at(shown, 1, y), colour) << "columns are whole blocks";
    const bool pure = colour == 0 || colour == 0xAA0000u;
    // Blended rows are passed over without ending a run. Neighbouring source rows differ in
    // colour, so 200 rows give 200 runs; if one inner row lost its pure colour, the runs on either
    // side would merge and the count would fall.
    if (pure && colour != last_pure) {
      ++runs;
      last_pure = colour;
    }
  }
  EXPECT_EQ(runs, 200);
}

TEST(ScaledPicture, OnlyTheRowsOverAChangedRowAreScaledAgain) {
  Picture picture = picture_of(4, 4, [](int, int) { return 0; });
  ScaledPicture out;
  ASSERT_TRUE(set_scale(out, 4, 4, 8, 8));
  EXPECT_FALSE(set_scale(out, 4, 4, 8, 8)) << "the same scale changes nothing";
  std::vector<uint8_t> changed(4, 0), changed_target;
  // A full pass must come first, because the partial pass below leaves the other rows as they are.
  scale_rows(picture, changed, true, out, changed_target);
  picture.pixels[static_cast<size_t>(2 * 4 + 1)] = 15;
  changed[2] = 1;
  scale_rows(picture, changed, false, out, changed_target);
  // At a factor of 2, source row 2 covers target rows 4 and 5. The changed pixel (1, 2) fills
  // columns 2 and 3 of them, so (4, 4) stays black.
  EXPECT_EQ(changed_target, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(at(out, 2, 4), 0xFFFFFFu);
  EXPECT_EQ(at(out, 3, 5), 0xFFFFFFu);
  EXPECT_EQ(at(out, 4, 4), 0u);
}

// Before the program's first screen mode the picture is the black start-up
// text screen, 0 x 0: a window shown then (its title set at the start, say)
// is black, nothing sampled from pixels that are not there.
TEST(ScaledPicture, TheStartUpScreenOfNoPixelsIsBlack) {
  const ScaledPicture start = scaled(Picture{}, 640, 480);
  ASSERT_EQ(start.pixels.size(), 640u * 480u);
  for (const uint32_t pixel : start.pixels) ASSERT_EQ(pixel, 0u);
}

TEST(ScaledPicture, AxisSamplesStayInsideTheSource) {
  for (int source : {1, 2, 200, 320, 480, 640}) {
    for (int target : {1, 3, 239, 480, 599, 1080, 1440}) {
      // Sizes run both ways, from 1 up to 1440 and from 640 down to 1. With a source of 1, both
      // indices of a sample have to be 0.
      for (const AxisSample& sample : axis_samples(source, target)) {
        ASSERT_GE(sample.first, 0);
        ASSERT_LT(sample.second, source) << source << " to " << target;
        ASSERT_LE(sample.first, sample.second);
        ASSERT_LT(sample.weight, 256);
      }
    }
  }
}

}  // namespace
}  // namespace platform::win32
