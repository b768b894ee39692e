#pragma once
// Shows the framebuffer in the window, on the main thread, through GDI: the
// picture is copied out, scaled in software (platform/picture_scaling.h)
// into a bitmap of the window's size where it changed, and only those rows
// are drawn. Nothing is drawn while nothing changed.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/picture_layout.h"
#include "platform/picture_scaling.h"

namespace platform::win32 {

struct Presenter {
  Picture copy;
  std::vector<uint8_t> changed_rows;        // per row of the copy
  std::vector<ColumnSpan> changed_columns;  // per row of the copy: its changed pixels
  Scaling scaling;
  HDC memory_dc = nullptr;
  HBITMAP bitmap = nullptr;  // the window's picture, black bars included
  HGDIOBJ old_bitmap = nullptr;
  uint32_t* bits = nullptr;  // its pixels, 0x00RRGGBB, top row first
  int bitmap_width = 0;
  int bitmap_height = 0;
  std::optional<uint64_t> shown_version;  // nothing: the whole picture must be drawn
  bool redraw = true;                     // the whole window needs drawing again
};

// Draws the picture into the window when it or the window changed; whether it did.
bool present_if_changed(Presenter& presenter, HWND window, Fit fit);
// Draws the window's picture as it stands (WM_PAINT).
void paint_window(const Presenter& presenter, HDC target);
void release_presenter(Presenter& presenter);

}  // namespace platform::win32
