/*
 * Checks how the framebuffer's palette pixels become the RGBA bytes a page draws, and which rows
 * each update reports as changed. The picture is kept between calls, and each update is compared
 * with what it already holds, so the order of the calls within a test matters.
 */
#include "platform/web/page_picture.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace platform::web {
namespace {

// The RGBA bytes of pixel (x, y).
uint32_t rgba_at(const PagePicture& page, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * page.shown.width + x) * 4;
  // Red lands in the top byte and alpha in the lowest. Palette entry {0, 0, 42} reads as
  // 0x0000AAFF, because 6-bit levels widen to 8 bits: 42 * 255 / 63 = 170, or 0xAA.
  return uint32_t{page.rgba[i]} << 24 | uint32_t{page.rgba[i + 1]} << 16 |
         uint32_t{page.rgba[i + 2]} << 8 | page.rgba[i + 3];
}

class PagePictureTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::install();
    Palette palette{};
    palette[1] = {0, 0, 42};
    palette[15] = {63, 63, 63};
    framebuffer().set_size(320, 200);
    framebuffer().set_palette(palette);
    framebuffer().mark_changed();
  }
  PagePicture page;
};

TEST_F(PagePictureTest, TheStartUpScreenIsABlack640By480Picture) {
  // A framebuffer of no size still has to give a full 640 x 480 picture of opaque black.
  framebuffer().set_size(0, 0);
  framebuffer().mark_changed();
  const ChangedRows changed = update_page_picture(page, framebuffer());
  EXPECT_TRUE(changed.whole);
  EXPECT_EQ(changed.row_count, 480);
  EXPECT_EQ(page.shown.width, 640);
  EXPECT_EQ(page.rgba.size(), 640u * 480u * 4u);
  EXPECT_EQ(rgba_at(page, 639, 479), 0x000000FFu);
}

TEST_F(PagePictureTest, OnlyTheRowsThatChangedAreConverted) {
  EXPECT_EQ(update_page_picture(page, framebuffer()).row_count, 200);
  EXPECT_EQ(rgba_at(page, 5, 5), 0x000000FFu);

  framebuffer().set(5, 7, 1);
  framebuffer().set(300, 9, 15);
  framebuffer().mark_changed();
  const ChangedRows changed = update_page_picture(page, framebuffer());
  EXPECT_FALSE(changed.whole);
  EXPECT_EQ(changed.first_row, 7);
  // The changed rows are reported as one span: pixels changed in rows 7 and 9, so the span is 7 to
  // 9 and takes in the untouched row 8.
  EXPECT_EQ(changed.row_count, 3);
  EXPECT_EQ(rgba_at(page, 5, 7), 0x0000AAFFu);
  EXPECT_EQ(rgba_at(page, 300, 9), 0xFFFFFFFFu);

  // The same version again, or a new one with the same pixels: nothing to draw.
  EXPECT_EQ(update_page_picture(page, framebuffer()).row_count, 0);
  framebuffer().mark_changed();
  EXPECT_EQ(update_page_picture(page, framebuffer()).row_count, 0);
}

TEST_F(PagePictureTest, ANewPaletteOrSizeRedrawsEveryRow) {
  framebuffer().set(0, 0, 1);
  // This takes up the first full conversion, so the whole redraw checked next can come only from
  // the palette. No pixel index changes in between.
  update_page_picture(page, framebuffer());
  Palette palette = framebuffer().palette();
  palette[1] = {63, 0, 0};
  framebuffer().set_palette(palette);
  framebuffer().mark_changed();
  ChangedRows changed = update_page_picture(page, framebuffer());
  EXPECT_TRUE(changed.whole);
  EXPECT_EQ(changed.row_count, 200);
  EXPECT_EQ(rgba_at(page, 0, 0), 0xFF0000FFu);

  framebuffer().set_size(640, 480);
  framebuffer().mark_changed();
  changed = update_page_picture(page, framebuffer());
  EXPECT_TRUE(changed.whole);
  EXPECT_EQ(changed.row_count, 480);
  EXPECT_EQ(page.rgba.size(), 640u * 480u * 4u);
}

}  // namespace
}  // namespace platform::web
