/*
 * Keeps an RGBA copy of the framebuffer up to date by converting only the span of rows that
 * changed. A version check ends the call early when nothing is new; otherwise the indexed picture
 * is copied first and its rows are converted from that copy. The RGBA buffer persists between
 * calls, so rows outside the reported span must still be right from earlier ones.
 */
#include "platform/web/page_picture.h"

#include <algorithm>
#include <array>

namespace platform::web {
namespace {

constexpr int blank_width = 640;
constexpr int blank_height = 480;

// The mask keeps each pixel's index within the 16 colours. A colour holds red in bits 16 to 23,
// green in 8 to 15 and blue in 0 to 7; writing the bytes singly gives R, G, B, A order whatever
// the machine's byte order.
void convert_row(PagePicture& page, int y) {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = rgb_from_rgb6(page.shown.palette[i]);
  const int width = page.shown.width;
  const uint8_t* source = page.shown.pixels.data() + static_cast<size_t>(y) * width;
  uint8_t* target = page.rgba.data() + static_cast<size_t>(y) * width * 4;
  for (int x = 0; x < width; ++x, target += 4) {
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

}  // namespace

ChangedRows update_page_picture(PagePicture& page, const Framebuffer& framebuffer) {
  const uint64_t version = framebuffer.version();
  // The version alone is not enough on the first look, since the stored 0 could equal the
  // framebuffer's own.
  if (page.converted && version == page.version) return {};
  ChangedRows changed;
  if (framebuffer.width() == 0 || framebuffer.height() == 0) {
    Picture blank;
    blank_picture(blank);
    // Repeated looks at the blank screen match in size and palette, so they report no rows.
    changed.whole = !page.converted || blank.width != page.shown.width ||
                    blank.height != page.shown.height || blank.palette != page.shown.palette;
    if (changed.whole) changed.row_count = blank.height;
    page.shown = std::move(blank);
  } else {
    // update_copy must stay on the left of the ||: the other way round, the first look would skip
    // the copy.
    changed.whole = framebuffer.update_copy(page.shown, page.changed_rows) || !page.converted;
    const auto first = std::find(page.changed_rows.begin(), page.changed_rows.end(), 1);
    const auto last = std::find(page.changed_rows.rbegin(), page.changed_rows.rend(), 1);
    if (changed.whole) {
      changed.row_count = page.shown.height;
    } else if (first != page.changed_rows.end()) {
      changed.first_row = static_cast<int>(first - page.changed_rows.begin());
      // The span runs from the first changed row to the last, unchanged ones between included. For
      // flags 0 1 0 1 0, first_row is 1 and rend - last is 4, which gives 3 rows: 1 to 3.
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

}  // namespace platform::web
