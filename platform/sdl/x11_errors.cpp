#include "platform/sdl/x11_errors.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

std::atomic<::Window> watched_window{0};
std::atomic<bool> ending{false};
std::atomic<bool> error_reported{false};
int (*ending_as_closed)() = nullptr;

bool display_reachable(const char* name) {
  Display* fresh = XOpenDisplay(name);
  if (fresh == nullptr) return false;
  XCloseDisplay(fresh);
  return true;
}

bool names_the_window(const XErrorEvent& error) {
  return (error.error_code == BadWindow || error.error_code == BadDrawable) &&
         error.resourceid == watched_window.load();
}

// A refused request; Xlib calls this on the thread whose request it was.
int on_x_error(Display* display, XErrorEvent* error) {
  if (ending.load()) return 0;
  if (names_the_window(*error)) {
    platform::request_quit();  // another client destroyed the window
    return 0;
  }
  // Anything else is reported once and survived: the window still works.
  if (!error_reported.exchange(true)) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "mind-nudge: the X server refused a request (%s, request %d.%d)\n", text,
                 error->request_code, error->minor_code);
  }
  return 0;
}

// The connection is gone. Xlib ends the process if this returns.
int on_x_io_error(Display* display) {
  const char* name = DisplayString(display);
  if (!ending.load() && !display_reachable(name)) {
    std::fprintf(stderr, "mind-nudge: lost the display %s: its X server has gone\n", name);
    _exit(1);
  }
  // The server is there: it cut this client's connection, and the window with it.
  _exit(ending_as_closed());
}

}  // namespace

void install_x11_error_handlers(int (*end_as_closed)()) {
  ending_as_closed = end_as_closed;
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_io_error);
}

void watch_x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched_window.store(info.info.x11.window);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool window_destroyed(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  return event.type == DestroyNotify && event.xdestroywindow.window == watched_window.load();
}

void ignore_x11_errors() {
  ending.store(true);
}

}  // namespace platform::sdl
