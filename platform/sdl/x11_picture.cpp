/*
 * Draws through SDL's own X connection when the window's visual stores pixels as 0xRRGGBB in 32
 * bits. Opening checks that and makes the graphics context; after it, the band is sized, filled by
 * the caller and sent in pieces, and a flush pushes the requests out. The image header only points
 * into the band's vector, so the two are always replaced together.
 */
#include "platform/sdl/x11_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

namespace platform::sdl {
namespace {

void drop_image(X11Picture& picture) {
  if (picture.image == nullptr) return;
  // XDestroyImage would free the data too, and that memory belongs to the vector.
  picture.image->data = nullptr;  // the pixels are the vector's
  XDestroyImage(picture.image);
  picture.image = nullptr;
}

}  // namespace

bool open_x11_picture(X11Picture& picture, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
  const Visual* visual = attributes.visual;
  // Xvfb's default visual is DirectColor, its colour ramps straight, as SDL
  // takes them too.
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
      visual->blue_mask != 0x0000FF)
    return false;
  // The depth's pixels must be 32 bits in the server's images.
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool four_bytes = false;
  // Depth counts only the meaningful bits: a depth of 24 may be stored in 24 or 32 bits, and the
  // band's rows are laid out at four bytes a pixel.
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == attributes.depth) four_bytes = formats[i].bits_per_pixel == 32;
  if (formats != nullptr) XFree(formats);
  if (!four_bytes) return false;
  XGCValues values{};
  values.graphics_exposures = False;
  // The colour fill_x11_black paints with.
  values.foreground = BlackPixel(display, DefaultScreen(display));
  picture.gc =
      XCreateGC(display, info.info.x11.window, GCGraphicsExposures | GCForeground, &values);
  if (picture.gc == nullptr) return false;
  // Filled in only after every check has passed, because open_window takes a null display to mean
  // that this path does not draw.
  picture.display = display;
  picture.window = info.info.x11.window;
  picture.visual = attributes.visual;
  picture.depth = attributes.depth;
  return true;
}

int size_x11_band(X11Picture& picture, int width) {
  width = std::max(width, 1);
  if (picture.image != nullptr && picture.band_width == width) return picture.band_rows;
  // Goes before the resize, which may move the pixels the old image points at.
  drop_image(picture);
  picture.band_width = width;
  // A width of 1,000 gives 262 rows; one above 262,144 would give 0, hence the floor of one.
  picture.band_rows = std::max(1, x11_band_pixels / width);
  picture.band.resize(static_cast<size_t>(width) * static_cast<size_t>(picture.band_rows));
  picture.image = XCreateImage(
      picture.display, static_cast<Visual*>(picture.visual), static_cast<unsigned>(picture.depth),
      ZPixmap, 0, reinterpret_cast<char*>(picture.band.data()), static_cast<unsigned>(width),
      static_cast<unsigned>(picture.band_rows), 32, width * 4);
  // The pixels are words of this machine's byte order; Xlib swaps them for a
  // server of the other.
  if (picture.image != nullptr)
    picture.image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return picture.band_rows;
}

void put_x11_band(X11Picture& picture, int width, int rows, int x, int y) {
  if (picture.image == nullptr || width <= 0 || rows <= 0) return;
  XPutImage(picture.display, picture.window, picture.gc, picture.image, 0, 0, x, y,
            static_cast<unsigned>(width), static_cast<unsigned>(rows));
}

void fill_x11_black(X11Picture& picture, Rect area) {
  if (picture.gc == nullptr || area.width <= 0 || area.height <= 0) return;
  XFillRectangle(picture.display, picture.window, picture.gc, area.x, area.y,
                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
}

void flush_x11(X11Picture& picture) {
  if (picture.display != nullptr) XFlush(picture.display);
}

// Must run while SDL's connection is still open, as freeing the context uses it. The connection
// itself is SDL's and is only forgotten here. A second call finds nothing left to free.
void close_x11_picture(X11Picture& picture) {
  drop_image(picture);
  if (picture.gc != nullptr) XFreeGC(picture.display, picture.gc);
  picture.gc = nullptr;
  picture.display = nullptr;
  picture.band = {};
}

}  // namespace platform::sdl
