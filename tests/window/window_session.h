#pragma once
// One real-window run: a private Xvfb, the built game on it with its standard
// streams as the test asks, and the game's window found, focused and ready for
// keys and captures. Everything is stopped when the session goes.

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/window/mode_picture.h"
#include "tests/window/program_run.h"
#include "tests/window/window_manager.h"
#include "tests/window/x_display.h"
#include "tests/window/xvfb_server.h"

namespace window_test {

using PictureCondition = std::function<bool(const ModePicture&)>;

// The desktop the program starts on.
struct DesktopSetup {
  DesktopSetup(ScreenSize screen_size = {}, bool with_window_manager = false,
               std::string layout = {})
      : screen(screen_size),
        window_manager(with_window_manager),
        keyboard_layout(std::move(layout)) {}
  ScreenSize screen;
  bool window_manager;          // none by default: the window is where SDL puts it
  std::string keyboard_layout;  // an XKB layout ("de") in place of the server's own
};

class WindowSession {
 public:
  // Starts the program on the private display and waits for its window.
  explicit WindowSession(ProgramSetup setup = {}, DesktopSetup desktop = {});

  ProgramRun& program() { return program_; }
  XDisplay& x() { return display_; }
  // The window's pixels now; nullopt once it is gone for good.
  std::optional<Capture> capture();

  // The picture now, read as `geometry`; nullopt once the window is gone.
  std::optional<ModePicture> picture(const ModeGeometry& geometry);
  // Polls the picture until `condition` holds on it.
  bool wait_for_picture(const ModeGeometry& geometry, Milliseconds timeout,
                        const PictureCondition& condition);
  // Every text row of the picture now, for failure messages.
  std::string screen_text(const ModeGeometry& geometry);

  void type(std::string_view text) { display_.type(text); }
  void press(KeySym key, std::initializer_list<KeySym> modifiers = {}) {
    display_.press(key, modifiers);
  }
  void request_close();
  Window window() const { return window_; }
  // The window's title now; nullopt once the window is gone.
  std::optional<std::string> title() { return display_.window_name(window_); }
  void resize(int width, int height) { display_.resize(window_, width, height); }
  std::optional<int> wait_exit(Milliseconds timeout) { return program_.wait_exit(timeout); }
  // Answers the key wait after a break or a report: a key now and then until
  // the program ends, since keys typed during the wait's short delay before it
  // empties the queue are discarded.
  std::optional<int> answer_key_wait(Milliseconds timeout);

 private:
  static ProgramSetup on_display(ProgramSetup setup, const XvfbServer& server);
  static std::string with_layout(const XvfbServer& server, const std::string& layout);
  Window wait_for_window();
  // SDL may replace its first window by another of the same title (to give it
  // the renderer's visual): the session follows it.
  bool follow_replaced_window();

  XvfbServer server_;
  XDisplay display_;
  std::unique_ptr<WindowManager> window_manager_;
  ProgramRun program_;
  Window window_;
};

}  // namespace window_test
