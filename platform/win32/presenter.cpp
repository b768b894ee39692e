/*
 * Keeps a window-sized bitmap in step with the framebuffer and blits it to the window. Each
 * present sizes the bitmap, takes a copy of the picture, lays it out, scales the changed rows and
 * then draws either everything or just the bands that changed. A paint request only blits the
 * bitmap again, without looking at the framebuffer. The Presenter holds the GDI handles and must
 * be released by its owner.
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
  // Also sets the stored size to 0, so a failure below cannot leave a size that the test above
  // would later accept.
  release_presenter(presenter);
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, which lets copy_rows step by bitmap_width alone.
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
  // The bitmap selected before is kept because it must be put back before the context is deleted.
  presenter.old_bitmap = SelectObject(presenter.memory_dc, presenter.bitmap);
  presenter.bits = static_cast<uint32_t*>(bits);
  presenter.bitmap_width = width;
  presenter.bitmap_height = height;
  // The new bitmap holds no picture yet, so drawing only changed rows would leave the rest blank.
  presenter.redraw = true;
  return true;
}

// Copies scaled rows first..first + count - 1 into the bitmap at `layout`'s place.
void copy_rows(Presenter& presenter, const PictureLayout& layout, int first, int count) {
  const ScaledPicture& scaled = presenter.scaled;
  for (int y = first; y < first + count; ++y) {
    // With a bitmap 1000 wide and the picture placed at x 20, y 10, row 0 starts at pixel 10 *
    // 1000 + 20 = 10020. The layout must lie within the bitmap, as nothing is clipped here.
    uint32_t* to = presenter.bits +
                   static_cast<size_t>(layout.target.y + y) * presenter.bitmap_width +
                   layout.target.x;
    std::memcpy(to, scaled.pixels.data() + static_cast<size_t>(y) * scaled.width,
                static_cast<size_t>(scaled.width) * sizeof(uint32_t));
  }
}

void draw_band(const Presenter& presenter, HWND window, int y, int height) {
  HDC window_dc = GetDC(window);
  BitBlt(window_dc, 0, y, presenter.bitmap_width, height, presenter.memory_dc, 0, y, SRCCOPY);
  ReleaseDC(window, window_dc);
}

void draw_whole(Presenter& presenter, HWND window, const PictureLayout& layout) {
  // Zero is black: this clears the bars around the picture, including places an earlier layout
  // covered.
  std::fill_n(presenter.bits, static_cast<size_t>(presenter.bitmap_width) * presenter.bitmap_height,
              0u);
  // A copy without width has no picture to place, and the window is then drawn black.
  if (presenter.copy.width > 0) copy_rows(presenter, layout, 0, presenter.scaled.height);
  draw_band(presenter, window, 0, presenter.bitmap_height);
}

// Joins neighbouring changed rows into one blit: flags 0 1 1 0 1 draw rows 1 to 2 and then row 4.
// The bars are not touched, so the layout must be the one last drawn whole.
void draw_changed_rows(Presenter& presenter, HWND window, const PictureLayout& layout) {
  const std::vector<uint8_t>& changed = presenter.changed_target;
  const int rows = static_cast<int>(changed.size());
  for (int y = 0; y < rows;) {
    if (changed[static_cast<size_t>(y)] == 0) {
      ++y;
      continue;
    }
    int end = y;
    while (end < rows && changed[static_cast<size_t>(end)] != 0) ++end;
    copy_rows(presenter, layout, y, end - y);
    draw_band(presenter, window, layout.target.y + y, end - y);
    y = end;
  }
}

}  // namespace

bool present_if_changed(Presenter& presenter, HWND window, Fit fit) {
  RECT client{};
  GetClientRect(window, &client);
  // A minimised window has an empty client area and stops here, with nothing marked as shown.
  if (!size_bitmap(presenter, window, client.right, client.bottom)) return false;
  // Read before the copy is taken: a change that arrives in between is at worst drawn twice,
  // whereas a version read afterwards could mark an uncopied change as shown.
  const uint64_t version = platform::framebuffer().version();
  if (!presenter.redraw && presenter.shown_version == version) return false;
  bool whole = platform::framebuffer().update_copy(presenter.copy, presenter.changed_rows);
  whole = whole || presenter.redraw || !presenter.shown_version;
  const Picture& picture = presenter.copy;
  const PictureLayout layout =
      layout_picture({client.right, client.bottom}, {picture.width, picture.height}, fit);
  // A new scale clears the scaled pixels, so every row must be made again.
  if (set_scale(presenter.scaled, picture.width, picture.height, layout.target.width,
                layout.target.height))
    whole = true;
  GdiFlush();  // GDI is done with the bitmap before its pixels are written
  scale_rows(picture, presenter.changed_rows, whole, presenter.scaled, presenter.changed_target);
  if (whole)
    draw_whole(presenter, window, layout);
  else
    draw_changed_rows(presenter, window, layout);
  // Recorded only once the drawing calls are made, so the early returns above leave the change
  // pending.
  presenter.shown_version = version;
  presenter.redraw = false;
  return true;
}

// Before the first bitmap exists there is nothing to blit.
void paint_window(const Presenter& presenter, HDC target) {
  if (presenter.memory_dc == nullptr) return;
  BitBlt(target, 0, 0, presenter.bitmap_width, presenter.bitmap_height, presenter.memory_dc, 0, 0,
         SRCCOPY);
}

// Can be called repeatedly, since each handle is cleared. The order matters: a bitmap still
// selected into a context cannot be deleted, so the old one goes back first.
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
