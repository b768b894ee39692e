// The presenters' copy of the framebuffer: only the rows drawn on since the
// last copy are compared, and each changed row says which of its pixels
// changed. A drawing operation that left its rows unmarked would leave the
// window showing an old picture.

#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace platform {
namespace {

struct Copy {
  Picture picture;
  std::vector<uint8_t> rows;
  std::vector<ColumnSpan> columns;
  bool whole = false;
  void update() { whole = framebuffer().update_copy(picture, rows, &columns); }
  std::vector<int> changed() const {
    std::vector<int> found;
    for (size_t y = 0; y < rows.size(); ++y)
      if (rows[y] != 0) found.push_back(static_cast<int>(y));
    return found;
  }
};

TEST(FramebufferCopy, EveryDrawingOperationMarksItsRows) {
  struct Case {
    std::string name;
    std::function<void(Framebuffer&)> draw;
    std::vector<int> rows;
    ColumnSpan columns;  // of the first changed row
  };
  const Case cases[] = {
      {"one pixel", [](Framebuffer& f) { f.set(470, 100, 10); }, {100}, {464, 471}},
      {"eight pixels", [](Framebuffer& f) { f.set_eight(8, 7, every_byte * 3); }, {7}, {8, 15}},
      {"a glyph's column of eight-pixel runs",
       [](Framebuffer& f) { f.set_eight_column(16, 20, 3, [](int) { return every_byte * 15; }); },
       {20, 21, 22},
       {16, 23}},
      {"a span", [](Framebuffer& f) { f.fill_span(3, 20, 9, 4); }, {9}, {0, 23}},
      {"a column",
       [](Framebuffer& f) { f.fill_column(470, 50, 52, 11); },
       {50, 51, 52},
       {464, 471}},
      {"rows", [](Framebuffer& f) { f.fill_rows(30, 31, 5); }, {30, 31}, {0, 639}},
      {"rows moved", [](Framebuffer& f) { f.move_rows(40, 30, 2); }, {40, 41}, {0, 639}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::install();
    Framebuffer& frame = framebuffer();
    frame.set_size(640, 480);
    frame.fill_rows(30, 31, 2);  // something to move
    Copy copy;
    copy.update();
    ASSERT_TRUE(copy.whole);
    c.draw(frame);
    frame.mark_changed();
    copy.update();
    EXPECT_FALSE(copy.whole);
    EXPECT_EQ(copy.changed(), c.rows);
    EXPECT_EQ(copy.columns[static_cast<size_t>(c.rows.front())], c.columns);
    Picture whole;
    frame.copy_to(whole);
    EXPECT_EQ(copy.picture.pixels, whole.pixels);
    copy.update();
    EXPECT_TRUE(copy.changed().empty()) << "the marks are taken";
  }
}

TEST(FramebufferCopy, ARowDrawnWithTheColoursItHadIsNotAChange) {
  headless::install();
  Framebuffer& frame = framebuffer();
  frame.set_size(640, 480);
  Copy copy;
  copy.update();
  frame.set(5, 200, 0);
  frame.fill_span(0, 639, 201, 0);
  copy.update();
  EXPECT_TRUE(copy.changed().empty());
  EXPECT_TRUE(copy.columns[200].empty());
}

// The presenter's copy is brought up to date row by row: exactly the rows
// drawn on since are marked, and a new palette or size marks them all.
TEST(FramebufferCopy, UpdatedCopyMarksTheChangedRows) {
  headless::install();
  Framebuffer& frame = framebuffer();
  frame.set_size(640, 480);
  Picture copy;
  std::vector<uint8_t> changed;
  EXPECT_TRUE(frame.update_copy(copy, changed));
  EXPECT_EQ(changed, std::vector<uint8_t>(480, 1));

  EXPECT_FALSE(frame.update_copy(copy, changed));
  EXPECT_EQ(changed, std::vector<uint8_t>(480, 0));

  frame.set(470, 100, 10);
  frame.set(0, 300, 11);
  frame.set(639, 301, 11);
  frame.set(5, 200, 0);  // the colour it has: no change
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
  EXPECT_TRUE(frame.update_copy(copy, changed));
  EXPECT_EQ(copy.palette, palette);
  frame.set_size(320, 200);
  EXPECT_TRUE(frame.update_copy(copy, changed));
  EXPECT_EQ(changed, std::vector<uint8_t>(200, 1));
  EXPECT_EQ(copy.pixels.size(), 320u * 200u);
}

TEST(PictureColours, SixBitLevelsSpreadOverEightBits) {
  struct Case {
    uint8_t level;
    uint8_t expected;
  };
  const Case cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const Case& c : cases) EXPECT_EQ(level_8bit(c.level), c.expected) << int{c.level};
}

}  // namespace
}  // namespace platform
