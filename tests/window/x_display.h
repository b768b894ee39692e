#pragma once
// The test's own connection to the X server: finds the game's window, sends
// real key events through XTEST, asks the window to close and captures its
// pixels.

#include <X11/Xlib.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window_test {

// The pixels of a window's client area as 0xRRGGBB.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// A rectangle of a window's client area, in window pixels.
struct CaptureArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class XDisplay {
 public:
  explicit XDisplay(const std::string& name);  // throws when it cannot connect
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // A viewable window whose name (WM_NAME or _NET_WM_NAME) is `title`, or
  // `title` followed by " - " and more.
  std::optional<Window> find_window(std::string_view title);
  // The window's name (its title); nullopt when it has none or is gone.
  std::optional<std::string> window_name(Window window);
  // The text of the window's 8-bit property `name` (WM_ICON_NAME,
  // _NET_WM_ICON_NAME, ...); nullopt when it has none or is gone.
  std::optional<std::string> text_property(Window window, const char* name);
  // Gives `window` the keyboard focus and puts the pointer over it.
  void focus(Window window);
  // Nullopt once the window is gone.
  std::optional<Capture> capture(Window window);
  // Only `area` of the window (it must lie inside); nullopt once it is gone.
  std::optional<Capture> capture_area(Window window, CaptureArea area);
  // Whether a window manager has announced itself on the root window.
  bool window_manager_running();
  // The smallest size the window asks a window manager for (WM_NORMAL_HINTS).
  std::optional<std::pair<int, int>> minimum_size(Window window);
  // The window's icon (_NET_WM_ICON): width, height, then 0xAARRGGBB pixels.
  std::vector<unsigned long> icon(Window window);

  // The key goes down now, with no pause after it (for timing what follows).
  void key_down(KeySym key);
  // The key goes up, followed by the pause between keystrokes.
  void key_up(KeySym key);
  // One key pressed and released, with `modifiers` held around it.
  void press(KeySym key, std::initializer_list<KeySym> modifiers = {});
  // Typed as a user types it: Shift where the character needs it. A key
  // without a character goes in braces by its X keysym name, with "Ctrl+" or
  // "Shift+" before the name when held: "ab{Left}{Ctrl+Left}{Return}".
  void type(std::string_view keys);
  // Resizes the window as a window manager would on the user's request, and
  // puts it at the screen's top-left corner.
  void resize(Window window, int width, int height);
  // The window manager's close request (WM_DELETE_WINDOW).
  void request_close(Window window);
  // Destroys the window from this connection, as `xdotool windowclose` does.
  void destroy_window(Window window);
  // Cuts the connection of the client that made the window, as xkill does.
  void kill_client(Window window);

 private:
  enum class KeyMotion : uint8_t { press, release };
  void send_key(KeyCode code, KeyMotion motion);
  void type_character(char character);
  void press_named(std::string_view name);
  std::optional<Window> find_below(Window parent, std::string_view title);

  Display* display_ = nullptr;
};

}  // namespace window_test
