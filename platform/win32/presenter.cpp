/*
 * Keeps a 32-bit bitmap as large as the window's client area and brings it up to date from the
 * shared framebuffer. A present first fits the bitmap to the window, then copies the picture out,
 * lays it out, and scales all of it or its changed parts into the bitmap before blitting the same
 * rectangles to the window. A paint only blits the bitmap as it stands. The Presenter carries the
 * GDI handles, the copy, the scaling and the last shown version from one call to the next.
 */
#include "platform/win32/presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace platform::win32 {
namespace {

// A bitmap of the window's client size that GDI draws from and this code
// writes into directly.
bool size_bitmap(Presenter& presenter, HWND window, int width, int height) {
  if (presenter.bitmap != nullptr && presenter.bitmap_width == width &&
      presenter.bitmap_height == height)
    return true;
  release_presenter(presenter);
  // With an empty client area the old bitmap is already gone, so nothing is presented or painted
  // until the window has a size again.
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC window_dc = GetDC(window);
  void* bits = nullptr;
  presenter.bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  presenter.memory_dc = CreateCompatibleDC(window_dc);
  ReleaseDC(window, window_dc);
  if (presenter.bitmap == nullptr || presenter.memory_dc == nullptr) {
    release_presenter(presenter);
    return false;
  }
  // GDI does not delete a bitmap that is still selected into a device context, so the previous one
  // is kept for release_presenter to put back.
  presenter.old_bitmap = SelectObject(presenter.memory_dc, presenter.bitmap);
  presenter.bits = static_cast<uint32_t*>(bits);
  presenter.bitmap_width = width;
  presenter.bitmap_height = height;
  // The new bitmap holds no picture yet; this forces a full draw even when the framebuffer's
  // version is unchanged.
  presenter.redraw = true;
  return true;
}

// Draws the bitmap's `band` into the window.
void draw_band(const Presenter& presenter, HWND window, const Rect& band) {
  HDC window_dc = GetDC(window);
  BitBlt(window_dc, band.x, band.y, band.width, band.height, presenter.memory_dc, band.x, band.y,
         SRCCOPY);
  ReleaseDC(window, window_dc);
}

// Black where the picture does not cover the bitmap (all of it without a picture).
void clear_bars(Presenter& presenter, const Rect& picture) {
  const size_t width = static_cast<size_t>(presenter.bitmap_width);
  for (const Rect& band : uncovered({presenter.bitmap_width, presenter.bitmap_height}, picture))
    for (int y = band.y; y < band.y + band.height; ++y)
      std::fill_n(presenter.bits + static_cast<size_t>(y) * width + band.x, band.width, 0u);
}

// Scales `part` of the picture's target into the bitmap at `area`'s place.
void scale_into_bitmap(Presenter& presenter, const Rect& area, const Rect& part) {
  const size_t pitch = static_cast<size_t>(presenter.bitmap_width);
  // The pitch counts pixels, not bytes. In a bitmap 800 wide, an area at (0, 60) and a part at (8,
  // 16) give 76 * 800 + 8 = 60808.
  uint32_t* origin =
      presenter.bits + static_cast<size_t>(area.y + part.y) * pitch + area.x + part.x;
  scale_area(presenter.copy, xrgb_colours(presenter.copy.palette), presenter.scaling, part, origin,
             pitch);
}

}  // namespace

bool present_if_changed(Presenter& presenter, HWND window, Fit fit) {
  RECT client{};
  GetClientRect(window, &client);
  if (!size_bitmap(presenter, window, client.right, client.bottom)) return false;
  // Read before the copy is made: a change that lands in between leaves the older version noted,
  // so the next call draws again instead of missing it.
  const uint64_t version = platform::framebuffer().version();
  if (!presenter.redraw && presenter.shown_version == version) return false;
  bool whole = platform::framebuffer().update_copy(presenter.copy, presenter.changed_rows,
                                                   &presenter.changed_columns);
  // Drawing parts is enough only when the bitmap already holds the rest of the picture.
  whole = whole || presenter.redraw || !presenter.shown_version;
  const Picture& picture = presenter.copy;
  const PictureLayout layout =
      layout_picture({client.right, client.bottom}, {picture.width, picture.height}, fit);
  // The start-up text screen (0 x 0) is black.
  const bool shown = picture.width > 0 && picture.height > 0;
  const Rect area = shown ? layout.target : Rect{};
  if (set_scaling(presenter.scaling, {picture.width, picture.height}, {area.width, area.height}))
    whole = true;
  GdiFlush();  // GDI is done with the bitmap before its pixels are written
  if (whole) {
    clear_bars(presenter, area);
    scale_into_bitmap(presenter, area, {0, 0, area.width, area.height});
    draw_band(presenter, window, {0, 0, presenter.bitmap_width, presenter.bitmap_height});
  } else {
    for (const Rect& part :
         target_areas_over(presenter.scaling, presenter.changed_rows, presenter.changed_columns)) {
      scale_into_bitmap(presenter, area, part);
      // Parts are relative to the picture's target, so the area's corner is added here as in
      // scale_into_bitmap.
      draw_band(presenter, window, {area.x + part.x, area.y + part.y, part.width, part.height});
    }
  }
  presenter.shown_version = version;
  presenter.redraw = false;
  return true;
}

void paint_window(const Presenter& presenter, HDC target) {
  if (presenter.memory_dc == nullptr) return;
  BitBlt(target, 0, 0, presenter.bitmap_width, presenter.bitmap_height, presenter.memory_dc, 0, 0,
         SRCCOPY);
}

// Copes with a half-built presenter, as after a failure in size_bitmap, and with repeated calls,
// since the handles are cleared.
void release_presenter(Presenter& presenter) {
  if (presenter.memory_dc != nullptr) {
    if (presenter.old_bitmap != nullptr) SelectObject(presenter.memory_dc, presenter.old_bitmap);
    DeleteDC(presenter.memory_dc);
  }
  if (presenter.bitmap != nullptr) DeleteObject(presenter.bitmap);
  presenter.memory_dc = nullptr;
  presenter.bitmap = nullptr;
  presenter.old_bitmap = nullptr;
  presenter.bits = nullptr;
  presenter.bitmap_width = 0;
  presenter.bitmap_height = 0;
}

}  // namespace platform::win32
