#include "platform/sdl/x11_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace platform::sdl {
namespace {

void drop_image(X11Picture& picture) {
  if (picture.image == nullptr) return;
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
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == attributes.depth) four_bytes = formats[i].bits_per_pixel == 32;
  if (formats != nullptr) XFree(formats);
  if (!four_bytes) return false;
  XGCValues values{};
  values.graphics_exposures = False;
  values.foreground = BlackPixel(display, DefaultScreen(display));
  picture.gc =
      XCreateGC(display, info.info.x11.window, GCGraphicsExposures | GCForeground, &values);
  if (picture.gc == nullptr) return false;
  picture.display = display;
  picture.window = info.info.x11.window;
  picture.visual = attributes.visual;
  picture.depth = attributes.depth;
  return true;
}

void size_x11_picture(X11Picture& picture, Size size) {
  if (picture.image != nullptr && picture.size == size) return;
  drop_image(picture);
  picture.size = size;
  picture.pixels.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
  picture.pixels.shrink_to_fit();
  if (size.width <= 0 || size.height <= 0) return;
  picture.image = XCreateImage(
      picture.display, static_cast<Visual*>(picture.visual), static_cast<unsigned>(picture.depth),
      ZPixmap, 0, reinterpret_cast<char*>(picture.pixels.data()), static_cast<unsigned>(size.width),
      static_cast<unsigned>(size.height), 32, size.width * 4);
  // The pixels are words of this machine's byte order; Xlib swaps them for a
  // server of the other.
  if (picture.image != nullptr)
    picture.image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

void put_x11_part(X11Picture& picture, Rect part, Rect at) {
  if (picture.image == nullptr || part.width <= 0 || part.height <= 0) return;
  XPutImage(picture.display, picture.window, picture.gc, picture.image, part.x, part.y,
            at.x + part.x, at.y + part.y, static_cast<unsigned>(part.width),
            static_cast<unsigned>(part.height));
}

void fill_x11_black(X11Picture& picture, Rect area) {
  if (picture.gc == nullptr || area.width <= 0 || area.height <= 0) return;
  XFillRectangle(picture.display, picture.window, picture.gc, area.x, area.y,
                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
}

void flush_x11(X11Picture& picture) {
  if (picture.display != nullptr) XFlush(picture.display);
}

void close_x11_picture(X11Picture& picture) {
  drop_image(picture);
  if (picture.gc != nullptr) XFreeGC(picture.display, picture.gc);
  picture.gc = nullptr;
  picture.display = nullptr;
  picture.pixels = {};
}

}  // namespace platform::sdl
