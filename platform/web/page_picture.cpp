#include "platform/web/page_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::web {
namespace {

constexpr int blank_width = 640;
constexpr int blank_height = 480;

bool row_differs(const Picture& a, const Picture& b, int y) {
  const size_t start = static_cast<size_t>(y) * static_cast<size_t>(a.width);
  return std::memcmp(a.pixels.data() + start, b.pixels.data() + start,
                     static_cast<size_t>(a.width)) != 0;
}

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
  if (page.converted && version == page.version) return {};
  Picture next;
  framebuffer.copy_to(next);
  if (next.width == 0 || next.height == 0) blank_picture(next);
  const bool whole = !page.converted || next.width != page.shown.width ||
                     next.height != page.shown.height || next.palette != page.shown.palette;
  ChangedRows changed{0, 0, whole};
  if (whole) {
    changed.row_count = next.height;
  } else {
    int first = next.height, last = -1;
    for (int y = 0; y < next.height; ++y) {
      if (!row_differs(next, page.shown, y)) continue;
      first = std::min(first, y);
      last = y;
    }
    if (last >= first) changed = {first, last - first + 1, false};
  }
  page.shown = std::move(next);
  page.version = version;
  page.converted = true;
  page.rgba.resize(static_cast<size_t>(page.shown.width) * page.shown.height * 4);
  for (int y = changed.first_row; y < changed.first_row + changed.row_count; ++y)
    convert_row(page, y);
  return changed;
}

}  // namespace platform::web
