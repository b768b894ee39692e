#pragma once
// The framebuffer as the page's canvas takes it: the picture in 8-bit RGBA
// pixels and the rows that changed since the last look; and the picture
// scaled to the canvas's size in the page by the window's rules
// (platform/picture_layout.h, platform/picture_scaling.h), again only where
// it changed, so that the canvas shows it pixel for pixel as the window does.

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/picture_layout.h"
#include "platform/picture_scaling.h"

namespace platform::web {

struct PagePicture {
  Picture shown;                            // the indexed picture last converted
  std::vector<uint8_t> rgba;                // width * height * 4 bytes
  std::vector<uint8_t> changed_rows;        // 1 for each row of the last update that changed
  std::vector<ColumnSpan> changed_columns;  // the changed pixels of each row
  uint64_t version = 0;                     // the framebuffer's version when converted
  bool converted = false;                   // false until the first look
  // The picture as the canvas shows it.
  Size view;  // the area it is laid out in, in device pixels
  Fit fit = Fit::fill;
  PictureLayout layout;
  Scaling scaling;
  std::vector<uint32_t> scaled;  // layout.target's pixels, RGBA bytes in memory order
};

// The rows of the RGBA picture that changed: first_row .. first_row + row_count - 1.
struct ChangedRows {
  int first_row = 0;
  int row_count = 0;
  bool whole = false;  // a new size or palette: every row is new
};

// Converts the framebuffer's changed rows. The start-up text screen (0 x 0)
// shows as a black 640 x 480 picture.
ChangedRows update_page_picture(PagePicture& page, const Framebuffer& framebuffer);

// Scales what `changed` (the last update's) changed, in an area of `view`
// device pixels laid out by `fit`; everything when the view, the fit or the
// picture's size is new. Gives the part of `scaled` that changed (empty when
// none did).
Rect scale_page_picture(PagePicture& page, const ChangedRows& changed, Size view, Fit fit);

}  // namespace platform::web
