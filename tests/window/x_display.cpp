/*
 * Drives another program's window over one Xlib connection, opened in the constructor and shared
 * by the methods. A caller gets a window handle from the tree search and passes it to the methods
 * that read, focus, resize or end that window. Typed text is split into characters and braced
 * names, which both end in paced fake key events; these go to whichever window holds the focus, so
 * focusing comes before typing. The error handler lets a failed query return null or zero, which
 * the reading methods turn into an empty result.
 */
#include "tests/window/x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

#include "tests/window/polling.h"

namespace window_test {
namespace {

// A window may vanish between two requests (the program ends); the request
// then fails and the caller sees nothing instead of the process exiting.
int ignore_x_error(Display*, XErrorEvent*) {
  // Xlib ignores this value; what matters is that the handler returns, since the default one ends
  // the process.
  return 0;
}

// A short gap between key events, as between a user's keystrokes, so that no
// two events carry the same server time (SDL would take a release and a press
// at the same time for an automatic repeat).
void pace_keys() {
  // Server time counts in milliseconds, so 8 ms puts neighbouring events several ticks apart.
  std::this_thread::sleep_for(8ms);
}

// Component value of a pixel under one colour mask, scaled to 8 bits.
uint32_t component(unsigned long pixel, unsigned long mask) {
  // A zero mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The mask's bits must be adjacent, so that shifted down they form the component's largest
  // value, which maps to 255. Mask 0xF800 gives shift 11 and maximum 31; a field of 16 becomes 16
  // * 255 / 31 = 131, rounded down.
  const unsigned long maximum = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

XDisplay::XDisplay(const std::string& name) {
  // The handler is process-wide, so it covers other Xlib connections in the test too.
  XSetErrorHandler(ignore_x_error);
  // Each attempt stores its result in display_, so the null check below sees the last one.
  wait_until(5000ms, [&] { return (display_ = XOpenDisplay(name.c_str())) != nullptr; });
  if (display_ == nullptr) throw std::runtime_error("cannot connect to X display " + name);
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    throw std::runtime_error("the X server lacks the XTEST extension");
  }
}

XDisplay::~XDisplay() {
  XCloseDisplay(display_);
}

std::optional<std::string> XDisplay::window_name(Window window) {
  std::optional<std::string> name;
  char* fetched = nullptr;
  // XFetchName reads WM_NAME only when its type is STRING; a name stored as another type falls
  // through to _NET_WM_NAME.
  if (XFetchName(display_, window, &fetched) && fetched != nullptr) {
    name = fetched;
    XFree(fetched);
    return name;
  }
  const Atom net_wm_name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8_string = XInternAtom(display_, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so 256 reads at most 1024 bytes and a longer name is cut there.
  if (XGetWindowProperty(display_, window, net_wm_name, 0, 256, False, utf8_string, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    name = std::string(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

std::optional<std::string> XDisplay::text_property(Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 256, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 8)
    text = std::string(reinterpret_cast<char*>(data), count);
  // Data of another format is not used as text but still has to be freed, so this stands outside
  // the condition above.
  if (data != nullptr) XFree(data);
  return text;
}

namespace {

// Whether a window's name is `title`, or `title` with more after " - "
// (the game's tally, a replay's game).
bool is_titled(const std::optional<std::string>& name, std::string_view title) {
  // The separator is required so that a longer word does not match: for "Game", "Game - 3" passes
  // and "Gamepad" does not. The prefix test comes first, which keeps substr within the string.
  return name && (*name == title ||
                  (name->starts_with(title) && name->substr(title.size()).starts_with(" - ")));
}

}  // namespace

// Searches depth first, testing each child before its own subtree. The recursion is needed because
// a window manager may put the program's window inside a frame window, so that it is no longer a
// direct child of the root.
std::optional<Window> XDisplay::find_below(Window parent, std::string_view title) {
  Window root, parent_of_parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, parent, &root, &parent_of_parent, &children, &count)) return {};
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    // The attributes are filled in only on success, so map_state is read after the call has been
    // checked.
    const bool viewable = XGetWindowAttributes(display_, children[i], &attributes) &&
                          attributes.map_state == IsViewable;
    if (viewable && is_titled(window_name(children[i]), title)) found = children[i];
    if (!found) found = find_below(children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<Window> XDisplay::find_window(std::string_view title) {
  XSync(display_, False);
  return find_below(DefaultRootWindow(display_), title);
}

void XDisplay::focus(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return;
  Window child;
  int x = 0, y = 0;
  // Fake motion takes screen coordinates, so the window's centre is converted to the root's: a 640
  // by 480 window at (100, 50) gives (420, 290).
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XRaiseWindow(display_, window);
  // The server refuses the focus to a window that is not viewable, so the window must be mapped by
  // now.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

std::optional<Capture> XDisplay::capture(Window window) {
  XSync(display_, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  return capture_area(window, {0, 0, attributes.width, attributes.height});
}

std::optional<Capture> XDisplay::capture_area(Window window, CaptureArea area) {
  XImage* image =
      XGetImage(display_, window, area.left, area.top, static_cast<unsigned int>(area.width),
                static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  // The server also refuses an area that reaches outside the window, so a window that shrank after
  // its size was read gives nullopt too.
  if (image == nullptr) return {};
  Capture capture{area.width, area.height, {}};
  capture.rgb.reserve(static_cast<size_t>(capture.width) * capture.height);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Pixels are stored row by row, the order Capture::at indexes: in a capture 2 wide, (1, 1)
      // is element 3.
      capture.rgb.push_back(component(pixel, image->red_mask) << 16 |
                            component(pixel, image->green_mask) << 8 |
                            component(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return capture;
}

bool XDisplay::window_manager_running() {
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

std::optional<std::pair<int, int>> XDisplay::minimum_size(Window window) {
  XSizeHints hints{};
  long supplied = 0;
  // The flag has to be tested as well, because a window can set other size hints and leave out the
  // minimum.
  if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0 || (hints.flags & PMinSize) == 0)
    return std::nullopt;
  return std::pair{hints.min_width, hints.min_height};
}

std::vector<unsigned long> XDisplay::icon(Window window) {
  const Atom icon_atom = XInternAtom(display_, "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> words;
  if (XGetWindowProperty(display_, window, icon_atom, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands out format 32 items as longs, even where a long has 64 bits, so the data must not
    // be read as uint32_t.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    words.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return words;
}

void XDisplay::send_key(KeyCode code, KeyMotion motion) {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the event goes out at once.
  XTestFakeKeyEvent(display_, code, motion == KeyMotion::press ? True : False, CurrentTime);
  // The sync comes before the pause, so that the gap starts once the server has handled the event
  // instead of while it waits in the output buffer.
  XSync(display_, False);
  pace_keys();
}

void XDisplay::key_down(KeySym key) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
  XSync(display_, False);
}

void XDisplay::key_up(KeySym key) {
  send_key(XKeysymToKeycode(display_, key), KeyMotion::release);
}

void XDisplay::press(KeySym key, std::initializer_list<KeySym> modifiers) {
  for (KeySym modifier : modifiers)
    send_key(XKeysymToKeycode(display_, modifier), KeyMotion::press);
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) throw std::runtime_error("no key gives keysym " + std::to_string(key));
  send_key(code, KeyMotion::press);
  send_key(code, KeyMotion::release);
  // Modifiers come up in the reverse of the order they went down, after the key itself, so the
  // key's release still happens under them.
  for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
    send_key(XKeysymToKeycode(display_, *modifier), KeyMotion::release);
  }
}

void XDisplay::type_character(char character) {
  // Printable ASCII characters are their own keysyms.
  const KeySym key = character == '\n' ? XK_Return : static_cast<KeySym>(character);
  const KeyCode code = XKeysymToKeycode(display_, key);
  // Compares the character with what its key gives unshifted in the first layout group. On a US
  // layout the key for 'A' gives 'a', so Shift is added, while 'a' matches and is pressed alone.
  // Code 0 means that no key gives the character, and press then throws.
  if (code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != key) {
    press(key, {XK_Shift_L});
  } else {
    press(key);
  }
}

void XDisplay::press_named(std::string_view name) {
  KeySym modifier = NoSymbol;
  for (const auto& [prefix, held] : {std::pair{"Ctrl+", XK_Control_L}, {"Shift+", XK_Shift_L}}) {
    if (name.starts_with(prefix)) {
      modifier = held;
      name.remove_prefix(std::string_view(prefix).size());
    }
  }
  const KeySym key = XStringToKeysym(std::string(name).c_str());
  // An empty name, from "{}", ends here as well.
  if (key == NoSymbol) throw std::runtime_error("no keysym named " + std::string(name));
  if (modifier == NoSymbol) {
    press(key);
  } else {
    press(key, {modifier});
  }
}

void XDisplay::type(std::string_view keys) {
  while (!keys.empty()) {
    const size_t close = keys.find('}');
    // A '{' with no '}' after it is typed as an ordinary character.
    if (keys.front() == '{' && close != std::string_view::npos) {
      // For "{Left}x" close is 5: the name is the 4 characters from index 1, and 6 characters are
      // removed, leaving "x".
      press_named(keys.substr(1, close - 1));
      keys.remove_prefix(close + 1);
    } else {
      type_character(keys.front());
      keys.remove_prefix(1);
    }
  }
}

void XDisplay::resize(Window window, int width, int height) {
  // At the screen's corner, so that the whole window stays on the screen,
  // where XGetImage can read it.
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned int>(width),
                    static_cast<unsigned int>(height));
  XSync(display_, False);
}

void XDisplay::request_close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 makes the message's data five longs, the first naming the protocol and the second
  // carrying the time.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  // That client decides what to do, so the window may still exist when this returns.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XDisplay::destroy_window(Window window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XDisplay::kill_client(Window window) {
  XKillClient(display_, window);
  // Waits until the server has handled the request, so that later queries on this connection come
  // after it.
  XSync(display_, False);
}

}  // namespace window_test
