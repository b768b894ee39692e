/*
 * Keeps the page's copy of the framebuffer up to date in two steps that share one PagePicture. The
 * first copies what changed, marks the changed rows and columns and converts rows to RGBA; the
 * second lays the picture out and rescales the marked parts. Scaling reads the marks of the last
 * update and the next update overwrites them, so the two belong together, in that order.
 */
#include "platform/web/page_picture.h"

#include <algorithm>
#include <array>

namespace platform::web {
namespace {

constexpr int blank_width = 640;
constexpr int blank_height = 480;

void convert_row(PagePicture& page, int y) {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = rgb_from_rgb6(page.shown.palette[i]);
  const int width = page.shown.width;
  const uint8_t* source = page.shown.pixels.data() + static_cast<size_t>(y) * width;
  uint8_t* target = page.rgba.data() + static_cast<size_t>(y) * width * 4;
  for (int x = 0; x < width; ++x, target += 4) {
    // Only the low four bits choose a colour, which keeps the index inside the 16 entries.
    const uint32_t colour = colours[source[x] & 0x0F];
    target[0] = static_cast<uint8_t>(colour >> 16);
    target[1] = static_cast<uint8_t>(colour >> 8);
    target[2] = static_cast<uint8_t>(colour);
    target[3] = 0xFF;
  }
}

void blank_picture(Picture& picture) {
  picture.width = blank_width;
  picture.height = blank_height;
  picture.palette = Palette{};
  picture.pixels.assign(static_cast<size_t>(blank_width * blank_height), 0);
}

// Each palette entry as the canvas's pixel: red, green, blue and an opaque
// alpha byte, in that order in memory.
PixelColours rgba_colours(const Palette& palette) {
  PixelColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = rgb_from_rgb6(palette[i]);
    // Red goes to the lowest byte, which little-endian memory, as in WebAssembly, puts first:
    // 0x112233 becomes 0xFF332211, stored as 11 22 33 FF.
    colours[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
  }
  return colours;
}

Rect bounds(const Rect& a, const Rect& b) {
  // An empty `a` is a union not yet begun; its corner at 0, 0 must not stretch the result.
  if (a.width <= 0 || a.height <= 0) return b;
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  const int x = std::min(a.x, b.x);
  const int y = std::min(a.y, b.y);
  return {x, y, right - x, bottom - y};
}

}  // namespace

ChangedRows update_page_picture(PagePicture& page, const Framebuffer& framebuffer) {
  const uint64_t version = framebuffer.version();
  if (page.converted && version == page.version) {
    // The old marks must go, or the next scaling would do those rows again.
    std::fill(page.changed_rows.begin(), page.changed_rows.end(), 0);
    return {};
  }
  ChangedRows changed;
  if (framebuffer.width() == 0 || framebuffer.height() == 0) {
    Picture blank;
    blank_picture(blank);
    changed.whole = !page.converted || blank.width != page.shown.width ||
                    blank.height != page.shown.height || blank.palette != page.shown.palette;
    if (changed.whole) changed.row_count = blank.height;
    page.shown = std::move(blank);
    page.changed_rows.assign(static_cast<size_t>(blank_height), changed.whole ? 1 : 0);
    page.changed_columns.assign(static_cast<size_t>(blank_height), {0, blank_width - 1});
  } else {
    // update_copy stands first because it fills the copy and the marks; behind `!page.converted`
    // it would be skipped on the first look.
    changed.whole = framebuffer.update_copy(page.shown, page.changed_rows, &page.changed_columns) ||
                    !page.converted;
    const auto first = std::find(page.changed_rows.begin(), page.changed_rows.end(), 1);
    const auto last = std::find(page.changed_rows.rbegin(), page.changed_rows.rend(), 1);
    if (changed.whole) {
      changed.row_count = page.shown.height;
    } else if (first != page.changed_rows.end()) {
      changed.first_row = static_cast<int>(first - page.changed_rows.begin());
      // With rows 3 and 7 of 10 changed, `rend() - last` is 8 and the count is 8 - 3 = 5, so rows
      // 4 to 6 are converted again along with them.
      changed.row_count = static_cast<int>(page.changed_rows.rend() - last) - changed.first_row;
    }
  }
  page.version = version;
  page.converted = true;
  page.rgba.resize(static_cast<size_t>(page.shown.width) * page.shown.height * 4);
  for (int y = changed.first_row; y < changed.first_row + changed.row_count; ++y)
    convert_row(page, y);
  return changed;
}

Rect scale_page_picture(PagePicture& page, const ChangedRows& changed, Size view, Fit fit) {
  const Size source{page.shown.width, page.shown.height};
  bool whole = changed.whole || view != page.view || fit != page.fit;
  page.view = view;
  page.fit = fit;
  page.layout = layout_picture(view, source, fit);
  const Size target{page.layout.target.width, page.layout.target.height};
  // Called even when everything is to be redone anyway, since it also sets page.scaling for the
  // calls below.
  if (set_scaling(page.scaling, source, target)) whole = true;
  page.scaled.resize(static_cast<size_t>(target.width) * static_cast<size_t>(target.height));
  const PixelColours colours = rgba_colours(page.shown.palette);
  const size_t pitch = static_cast<size_t>(target.width);
  if (whole) {
    const Rect all{0, 0, target.width, target.height};
    scale_area(page.shown, colours, page.scaling, all, page.scaled.data(), pitch);
    return all;
  }
  Rect area;
  for (const Rect& part :
       target_areas_over(page.scaling, page.changed_rows, page.changed_columns)) {
    scale_area(page.shown, colours, page.scaling, part,
               page.scaled.data() + static_cast<size_t>(part.y) * pitch + part.x, pitch);
    // Parts that lie apart give one rectangle around them; the pixels between were not rescaled
    // and still hold the present picture.
    area = bounds(area, part);
  }
  return area;
}

}  // namespace platform::web
