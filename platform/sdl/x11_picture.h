#pragma once
// The window's picture drawn straight through Xlib, for the software path
// under the x11 driver: the parts of the scaled picture that changed are
// scaled a band at a time into a small buffer in the window's pixel format
// (0x00RRGGBB) and sent (XPutImage), without waiting for the server's answer.
// SDL's window surface would wait for a round trip at every frame, one more
// wake-up of the main thread each time, and keep a copy of the whole window.

#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "platform/picture_layout.h"

// Xlib's own types, kept out of the includers.
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace platform::sdl {

// The band's size in pixels: 1 MB, a fraction of a large window's picture.
inline constexpr int x11_band_pixels = 256 * 1024;

struct X11Picture {
  _XDisplay* display = nullptr;  // SDL's connection, used on the main thread only
  unsigned long window = 0;
  _XGC* gc = nullptr;
  void* visual = nullptr;
  int depth = 0;
  _XImage* image = nullptr;  // over `band`
  int band_width = 0;        // the band's rows: band_width pixels each,
  int band_rows = 0;         // band_rows of them
  std::vector<uint32_t> band;
};

// Sets `picture` up for `window` when SDL shows it through the x11 driver on
// a visual of 8-bit red, green and blue channels; false otherwise (the
// renderer then draws).
bool open_x11_picture(X11Picture& picture, SDL_Window* window);

// Makes the band rows of `width` pixels (the picture's width), as many as
// its size holds (one at least); returns how many. A part of the picture
// goes into the band's first rows, one row of the band for each of its rows.
int size_x11_band(X11Picture& picture, int width);

// Sends the band's first `rows` rows, the first `width` pixels of each, to
// the window at (x, y).
void put_x11_band(X11Picture& picture, int width, int rows, int x, int y);

// Fills `area` of the window with black.
void fill_x11_black(X11Picture& picture, Rect area);

// Sends what was asked on to the server, without waiting for it.
void flush_x11(X11Picture& picture);

void close_x11_picture(X11Picture& picture);

}  // namespace platform::sdl
