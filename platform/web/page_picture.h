#pragma once
// The framebuffer as the page's canvas takes it: 8-bit RGBA pixels, and the
// rows that changed since the last look, so that only those are put on the
// canvas.

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace platform::web {

struct PagePicture {
  Picture shown;                      // the indexed picture last converted
  std::vector<uint8_t> rgba;          // width * height * 4 bytes
  std::vector<uint8_t> changed_rows;  // 1 for each row of the last update that changed
  uint64_t version = 0;               // the framebuffer's version when converted
  bool converted = false;             // false until the first look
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

}  // namespace platform::web
