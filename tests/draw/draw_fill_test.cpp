// "P": the flood fill from the pen, up to the border colour.

#include <gtest/gtest.h>

#include <queue>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "services/draw/draw.h"
#include "tests/draw/draw_test_support.h"

namespace {

using draw_test::painted_pixels;
using draw_test::pixels_of;

// Must equal the size of the mode 12 picture: the loops and the index y * width + x below rely on
// it.
constexpr int width = 640;
constexpr int height = 480;

// The inherited run asserts that the string returned, but a failure there only leaves run itself;
// the test body goes on.
class DrawFill : public draw_test::Mode12Drawing {};

TEST_F(DrawFill, FillsTheInsideOfAClosedBox) {
  // The box has its corners at (100, 100) and (150, 130). The second BM moves inside without
  // painting, so the outline stays closed.
  run("BM100,100 R50 D30 L50 U30 BM120,110 P4,15");
  // The second area overwrites the inside of the first, which leaves a border one pixel wide in
  // colour 15.
  EXPECT_EQ(painted_pixels(), pixels_of({{100, 100, 150, 130, 15}, {101, 101, 149, 129, 4}}));
  EXPECT_EQ(screen::state().drawing_colour, 4);
  EXPECT_EQ(screen::state().pen_x, 120);  // the fill does not move the pen
  EXPECT_EQ(screen::state().pen_y, 110);
}

TEST_F(DrawFill, FillsTheWholeEmptyScreen) {
  // No pixel has the border colour, so only the edges of the picture stop the fill.
  run("P2,15");
  EXPECT_EQ(painted_pixels(), pixels_of({{0, 0, 639, 479, 2}}));
}

TEST_F(DrawFill, PixelsOfTheFillColourDoNotStopIt) {
  // The line in colour 4 at x 110 runs from y 101 to 129 and cuts the inside in two. A fill that
  // stopped at its own colour would leave the part left of it black, since the pen starts at x
  // 120.
  run("BM100,100 R50 D30 L50 U30 C4 BM110,101 D28 BM120,110 P4,15");
  EXPECT_EQ(painted_pixels(), pixels_of({{100, 100, 150, 130, 15}, {101, 101, 149, 129, 4}}));
}

TEST_F(DrawFill, NothingIsFilledFromABorderPixelOrOutsideTheScreen) {
  run("BM100,100 R50 BM120,100 P4,15");
  EXPECT_EQ(painted_pixels(), pixels_of({{100, 100, 150, 100, 15}}));
  // The picture of the first half is kept, so the second fill must leave the same row behind.
  draw_test::place_pen(-5, -5);
  run("P3,15");
  EXPECT_EQ(painted_pixels(), pixels_of({{100, 100, 150, 100, 15}}));
  // The drawing colour changes even when no pixel is filled.
  EXPECT_EQ(screen::state().drawing_colour, 3);
}

TEST_F(DrawFill, ColoursAboveTheLastAreTakenAsTheLast) {
  // Fill 15 up to 15: the box stops it, and everything around the box fills.
  run("BM100,100 R50 D30 L50 U30 BM300,300 P20,31");
  EXPECT_EQ(screen::state().drawing_colour, 15);
  // The area of colour 0 takes the inside of the box out of the expected pixels again.
  EXPECT_EQ(painted_pixels(), pixels_of({{0, 0, 639, 479, 15}, {101, 101, 149, 129, 0}}));
}

// A one-pixel-wide path that winds through the whole screen: every column
// but a wall, the walls open at the top and the bottom in turn.
TEST_F(DrawFill, FollowsAPathThroughTheWholeScreen) {
  platform::Framebuffer& picture = platform::framebuffer();
  int walls = 0;
  // Walls stand at odd x. Those with x % 4 == 1 are open at y 479, the others at y 0, so the fill
  // must run the full height of each column before it can enter the next.
  for (int x = 1; x < width; x += 2)
    for (int y = 0; y < height; ++y)
      if (y != (x % 4 == 1 ? height - 1 : 0)) {
        picture.set(x, y, 15);
        ++walls;
      }
  run("BM0,0 P6,15");
  int filled = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) filled += picture.get(x, y) == 6;
  // There are 320 walls of 479 pixels, 153280 in all, so 307200 - 153280 = 153920 pixels must be
  // filled, the gaps included.
  EXPECT_EQ(filled, width * height - walls);
}

// The four-connected area around the seed, found the plain way.
std::vector<bool> reference_area(const std::vector<uint8_t>& picture, int x, int y,
                                 uint8_t border) {
  std::vector<bool> in_area(picture.size(), false);
  std::queue<std::pair<int, int>> open;
  // The range check has to come before the index is formed. A pixel is marked when it is queued,
  // not when it is taken out, so it enters the queue once at most.
  auto visit = [&](int vx, int vy) {
    if (vx < 0 || vx >= width || vy < 0 || vy >= height) return;
    const size_t i = static_cast<size_t>(vy * width + vx);
    if (in_area[i] || picture[i] == border) return;
    in_area[i] = true;
    open.push({vx, vy});
  };
  // The seed passes the same checks as its neighbours, so a seed on the border or outside gives an
  // empty area.
  visit(x, y);
  while (!open.empty()) {
    // This copies the pair, so the values outlive the pop that follows.
    const auto [px, py] = open.front();
    open.pop();
    visit(px - 1, py);
    visit(px + 1, py);
    visit(px, py - 1);
    visit(px, py + 1);
  }
  return in_area;
}

TEST_F(DrawFill, MatchesAPlainFloodFillOnRandomPictures) {
  // The fixed seed gives the same pictures in each run, so a failure can be repeated.
  std::mt19937 generator(77);
  platform::Framebuffer& framebuffer = platform::framebuffer();
  for (const int border_percent : {20, 35, 45, 55}) {
    SCOPED_TRACE(border_percent);
    std::vector<uint8_t> picture(width * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool border = static_cast<int>(generator() % 100) < border_percent;
        // Colours 0 to 2 include the fill colour 1, so the fill also has to pass pixels that
        // already look filled.
        const uint8_t colour = border ? 12 : static_cast<uint8_t>(generator() % 3);
        picture[static_cast<size_t>(y * width + x)] = colour;
        framebuffer.set(x, y, colour);
      }
    const int seed_x = 320, seed_y = 240;
    // The seed may have come out as border, which would leave nothing to compare; it is opened in
    // both copies so that they stay equal.
    picture[static_cast<size_t>(seed_y * width + seed_x)] = 0;
    framebuffer.set(seed_x, seed_y, 0);
    const std::vector<bool> area = reference_area(picture, seed_x, seed_y, 12);

    run("BM320,240 P1,12");
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        // Pixels outside the area must keep their old colour. ASSERT stops at the first difference
        // instead of reporting up to 307200 of them.
        ASSERT_EQ(framebuffer.get(x, y), area[i] ? 1 : picture[i]) << x << "," << y;
      }
  }
}

}  // namespace
