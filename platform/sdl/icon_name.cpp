#include "platform/sdl/icon_name.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace platform::sdl {

void set_icon_name(SDL_Window* window, const char* name) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const ::Window x_window = info.info.x11.window;
  // WM_ICON_NAME in the ICCCM's text encodings (STRING when the name is
  // Latin-1), _NET_WM_ICON_NAME as UTF-8 for the desktops that read it.
  char* names[] = {const_cast<char*>(name)};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(display, names, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMIconName(display, x_window, &text);
    XFree(text.value);
  }
  XChangeProperty(display, x_window, XInternAtom(display, "_NET_WM_ICON_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name),
                  static_cast<int>(std::strlen(name)));
  XFlush(display);
}

}  // namespace platform::sdl
