#include "platform/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t white = 0xFFFFFF;

// A picture of `width` x `height` whose pixel (x, y) has colour `colour(x, y)`.
template <class Colour>
Picture picture_of(int width, int height, Colour colour) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.palette[0] = {0, 0, 0};
  picture.palette[15] = {63, 63, 63};
  picture.palette[4] = {42, 0, 0};
  picture.pixels.resize(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(colour(x, y));
  return picture;
}

struct Scaled {
  Size size;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * size.width + x)]; }
};

Scaled scaled(const Picture& picture, Size size) {
  Scaling scaling;
  set_scaling(scaling, {picture.width, picture.height}, size);
  Scaled out{size, std::vector<uint32_t>(static_cast<size_t>(size.width * size.height), 7)};
  scale_rows(picture, xrgb_colours(picture.palette), scaling, {0, size.height}, out.pixels.data(),
             static_cast<size_t>(size.width));
  return out;
}

TEST(PictureScaling, WholeFactorsMakeEveryPixelABlock) {
  const Picture checker = picture_of(8, 6, [](int x, int y) { return (x + y) % 2 ? 15 : 0; });
  for (const Size size : {Size{8, 6}, Size{24, 18}, Size{16, 18}}) {
    const Scaled big = scaled(checker, size);
    const int kx = size.width / 8;
    const int ky = size.height / 6;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(big.at(x, y), ((x / kx + y / ky) % 2) ? white : black)
            << size.width << "x" << size.height << " at " << x << "," << y;
  }
}

// How many pixels of `line` are neither black nor white.
int blended_pixels(const Scaled& line) {
  return static_cast<int>(std::count_if(line.pixels.begin(), line.pixels.end(), [](uint32_t pixel) {
    return pixel != black && pixel != white;
  }));
}

// An edge between two source pixels blends over at most one target pixel
// between 1x and 2x, and at most two from 2x on (a ramp 1 to 1.5 pixels
// wide), wherever the edge lies and along both axes. A linear step from the
// picture itself between 1x and 2x blended two (81% of the lit pixels at
// 934 x 700 were blends).
TEST(PictureScaling, AnEdgeStaysSharpAtEveryFactor) {
  struct Case {
    double factor;
    int most_blended;
  };
  const Case cases[] = {{0.8, 1},  {1.0, 0}, {1.09, 1}, {1.25, 1}, {1.46, 1}, {1.5, 1}, {1.6, 1},
                        {1.99, 1}, {2.0, 0}, {2.25, 2}, {2.4, 2},  {2.92, 2}, {3.5, 2}};
  for (const Case& c : cases) {
    const Size size{static_cast<int>(64 * c.factor), static_cast<int>(48 * c.factor)};
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    for (int edge = 1; edge < 48; ++edge) {
      const Picture across = picture_of(64, 1, [&](int x, int) { return x < edge ? 0 : 15; });
      const Picture down = picture_of(1, 48, [&](int, int y) { return y < edge ? 15 : 0; });
      ASSERT_LE(blended_pixels(scaled(across, {size.width, 1})), c.most_blended) << edge;
      ASSERT_LE(blended_pixels(scaled(down, {1, size.height})), c.most_blended) << edge;
    }
  }
}

TEST(PictureScaling, PrescalesByAWholeFactorBeforeTheLinearStep) {
  struct Case {
    int source;
    int target;
    int factor;
  };
  const Case cases[] = {
      {640, 640, 1},  {640, 1280, 2}, {200, 480, 2}, {200, 960, 4},  {200, 1080, 5},
      {640, 1440, 2}, {640, 934, 2},  {640, 697, 2}, {480, 700, 2},  {200, 240, 2},
      {640, 1279, 2}, {640, 500, 1},  {320, 320, 1}, {640, 1919, 2}, {200, 600, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(prescale_factor(c.source, c.target), c.factor) << c.source << " to " << c.target;
}

TEST(PictureScaling, TheTitlesRowsKeepTheirHeightAtTheWindowsSize) {
  // 320 x 200 shown at 640 x 480: columns double exactly, rows grow 2.4
  // times. Every row of the title keeps rows of its own colour; blends lie
  // only where two rows meet.
  const Picture title = picture_of(320, 200, [](int, int y) { return y % 2 ? 4 : 0; });
  const Scaled shown = scaled(title, {640, 480});
  int runs = 0;
  uint32_t last_pure = 1;
  for (int y = 0; y < 480; ++y) {
    const uint32_t colour = shown.at(0, y);
    EXPECT_EQ(shown.at(1, y), colour) << "columns are whole blocks";
    const bool pure = colour == black || colour == 0xAA0000u;
    if (pure && colour != last_pure) {
      ++runs;
      last_pure = colour;
    }
  }
  EXPECT_EQ(runs, 200);
}

TEST(PictureScaling, OnlyTheRowsOverAChangedRowNeedScalingAgain) {
  Picture picture = picture_of(4, 4, [](int, int) { return 0; });
  Scaling scaling;
  ASSERT_TRUE(set_scaling(scaling, {4, 4}, {8, 8}));
  EXPECT_FALSE(set_scaling(scaling, {4, 4}, {8, 8})) << "the same scale changes nothing";
  std::vector<uint32_t> out(64, 7);
  scale_rows(picture, xrgb_colours(picture.palette), scaling, {0, 8}, out.data(), 8);
  picture.pixels[static_cast<size_t>(2 * 4 + 1)] = 15;
  std::vector<uint8_t> changed{0, 0, 1, 0};
  const std::vector<RowRun> runs = target_rows_over(scaling, changed);
  ASSERT_EQ(runs, (std::vector<RowRun>{{4, 2}}));
  scale_rows(picture, xrgb_colours(picture.palette), scaling, runs[0], out.data(), 8);
  EXPECT_EQ(out[4 * 8 + 2], white);
  EXPECT_EQ(out[5 * 8 + 3], white);
  EXPECT_EQ(out[4 * 8 + 4], black);
  EXPECT_EQ(out[3 * 8 + 2], black) << "a row outside the run stays as it was";

  // Between whole sizes a changed row also reaches the blended rows beside it.
  ASSERT_TRUE(set_scaling(scaling, {4, 4}, {6, 6}));
  for (const RowRun run : target_rows_over(scaling, changed)) {
    EXPECT_LE(run.first, 3);
    EXPECT_GE(run.first + run.count, 4);
  }
}

// Only the target pixels over changed source pixels are scaled again: the
// columns over a row's changed span, widened by the blends beside it.
TEST(PictureScaling, TheAreasOverChangedPixelsCoverThemAndLittleElse) {
  Scaling scaling;
  set_scaling(scaling, {640, 480}, {1440, 1080});
  std::vector<uint8_t> changed(480, 0);
  std::vector<ColumnSpan> columns(480);
  changed[100] = 1;
  columns[100] = {464, 471};  // one word of a row: a walk's step
  changed[101] = 1;
  columns[101] = {464, 471};
  changed[300] = 1;
  columns[300] = {0, 159};  // the status line's words
  const std::vector<Rect> areas = target_areas_over(scaling, changed, columns);
  ASSERT_EQ(areas.size(), 2u);
  // Every target pixel whose samples read a changed source pixel is inside one.
  for (int y = 0; y < 1080; ++y) {
    const AxisSample row = scaling.rows[static_cast<size_t>(y)];
    for (int x = 0; x < 1440; ++x) {
      const AxisSample column = scaling.columns[static_cast<size_t>(x)];
      const auto reads = [&](int source_row) {
        const ColumnSpan span = columns[static_cast<size_t>(source_row)];
        return changed[static_cast<size_t>(source_row)] != 0 &&
               ((column.first >= span.first && column.first <= span.last) ||
                (column.second >= span.first && column.second <= span.last));
      };
      if (!reads(row.first) && !reads(row.second)) continue;
      const bool inside = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
        return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
      });
      ASSERT_TRUE(inside) << x << "," << y;
    }
  }
  EXPECT_LE(areas[0].width, 8 * 9 / 4 + 2);  // the step's word, not the row
  EXPECT_LE(areas[0].height, 2 * 9 / 4 + 2);
  EXPECT_LE(areas[1].width, 160 * 9 / 4 + 2);
  EXPECT_LE(areas[1].height, 9 / 4 + 2);
}

TEST(PictureScaling, ChangedRowsGroupIntoRuns) {
  struct Case {
    std::vector<uint8_t> changed;
    std::vector<RowRun> runs;
  };
  const Case cases[] = {
      {{}, {}},
      {{0, 0, 0}, {}},
      {{1, 1, 1}, {{0, 3}}},
      {{0, 1, 1, 0, 1, 0, 0, 1, 1, 1}, {{1, 2}, {4, 1}, {7, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(row_runs(c.changed), c.runs);
}

TEST(PictureScaling, AnEmptyPictureOrTargetScalesNothing) {
  Scaling scaling;
  set_scaling(scaling, {0, 0}, {640, 480});
  std::vector<uint32_t> out(640 * 480, 7);
  scale_rows(Picture{}, PixelColours{}, scaling, {0, 480}, out.data(), 640);
  EXPECT_EQ(out, std::vector<uint32_t>(640 * 480, 7));
  set_scaling(scaling, {640, 480}, {0, 0});
  EXPECT_TRUE(scaling.columns.empty());
  EXPECT_TRUE(target_rows_over(scaling, std::vector<uint8_t>(480, 1)).empty());
}

TEST(PictureScaling, ColourNumbersAboveFifteenUseTheirLowBits) {
  Picture picture = picture_of(2, 1, [](int x, int) { return x == 0 ? 0x1F : 0x10; });
  const Scaled out = scaled(picture, {3, 1});
  EXPECT_EQ(out.at(0, 0), white);
  EXPECT_EQ(out.at(2, 0), black);
}

// The scaled pixels of one picture at sizes of every kind, hashed: the same
// on every system the program is built for (this test runs under Wine too,
// and the page's tests compare its canvas with this code's output), so the
// window, the page and Windows show the same pixels. A change of the
// scaling changes these, and the screenshots with them.
TEST(PictureScaling, TheSamePixelsOnEverySystem) {
  uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  Picture picture = picture_of(320, 200, [&](int, int) { return static_cast<int>(next() % 16); });
  for (Rgb6& entry : picture.palette)
    entry = {static_cast<uint8_t>(next() % 64), static_cast<uint8_t>(next() % 64),
             static_cast<uint8_t>(next() % 64)};
  struct Case {
    Size size;
    uint64_t hash;
  };
  const Case cases[] = {
      {{640, 480}, 10673567014422177513u}, {{1333, 999}, 12982907251006697109u},
      {{934, 700}, 14395399205858406256u}, {{1440, 1080}, 5345753531736098453u},
      {{400, 300}, 2850746045776809489u},  {{1280, 800}, 6817571149936213701u},
  };
  for (const Case& c : cases) {
    const Scaled out = scaled(picture, c.size);
    uint64_t hash = 14695981039346656037u;  // FNV-1a over the pixels' bytes
    for (const uint32_t pixel : out.pixels)
      for (int shift = 0; shift < 32; shift += 8)
        hash = (hash ^ ((pixel >> shift) & 0xFF)) * 1099511628211u;
    EXPECT_EQ(hash, c.hash) << c.size.width << "x" << c.size.height;
  }
}

TEST(PictureScaling, AxisSamplesStayInsideTheSource) {
  for (int source : {1, 2, 200, 320, 480, 640}) {
    for (int target : {1, 3, 239, 480, 523, 599, 697, 1080, 1440}) {
      for (const AxisSample& sample : axis_samples(source, target)) {
        ASSERT_GE(sample.first, 0);
        ASSERT_LT(sample.second, source) << source << " to " << target;
        ASSERT_LE(sample.first, sample.second);
        ASSERT_GE(sample.weight, 0);
        ASSERT_LT(sample.weight, full_weight);
        ASSERT_LE(sample.second - sample.first, source < target ? 1 : 2);
      }
    }
  }
}

}  // namespace
}  // namespace platform
