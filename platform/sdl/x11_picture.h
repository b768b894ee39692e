#pragma once
// The window's picture drawn straight through Xlib, for the software path
// under the x11 driver: the scaled picture is kept in the program's own
// memory in the window's pixel format (0x00RRGGBB), and only the rows that
// changed are sent (XPutImage), without waiting for the server's answer. SDL's
// window surface would wait for a round trip at every frame, one more
// wake-up of the main thread each time.

#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "platform/picture_layout.h"

// Xlib's own types, kept out of the includers.
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace platform::sdl {

struct X11Picture {
  _XDisplay* display = nullptr;  // SDL's connection, used on the main thread only
  unsigned long window = 0;
  _XGC* gc = nullptr;
  void* visual = nullptr;
  int depth = 0;
  _XImage* image = nullptr;  // over `pixels`
  Size size;                 // the picture's size in the window
  std::vector<uint32_t> pixels;
};

// Sets `picture` up for `window` when SDL shows it through the x11 driver on
// a visual of 8-bit red, green and blue channels; false otherwise (the
// renderer then draws).
bool open_x11_picture(X11Picture& picture, SDL_Window* window);

// Makes the kept picture `size` pixels large; its pixels are then undefined.
void size_x11_picture(X11Picture& picture, Size size);

// Row y of the kept picture.
inline uint32_t* x11_picture_row(X11Picture& picture, int y) {
  return picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.size.width);
}

// Sends `part` of the kept picture to the window, the picture's top left
// corner at `at`.
void put_x11_part(X11Picture& picture, Rect part, Rect at);

// Fills `area` of the window with black.
void fill_x11_black(X11Picture& picture, Rect area);

// Sends what was asked on to the server, without waiting for it.
void flush_x11(X11Picture& picture);

void close_x11_picture(X11Picture& picture);

}  // namespace platform::sdl
