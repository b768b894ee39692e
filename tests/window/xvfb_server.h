#pragma once
// A private X server for one test: Xvfb on a free display number, 24 bits a
// pixel, no TCP. Started by the constructor, stopped by the destructor.

#include <sys/types.h>

#include <string>

namespace window_test {

// The server's screen in pixels.
struct ScreenSize {
  int width = 1024;
  int height = 768;
};

class XvfbServer {
 public:
  // Throws std::runtime_error when Xvfb cannot be started.
  explicit XvfbServer(ScreenSize screen = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Ends the server now, as a crash or a logout does; the destructor then
  // has nothing to do.
  void stop();

  // Stops the server where it is (SIGSTOP), as a hung server or a stalled
  // remote link does: its clients' requests wait for ever; and lets it go on.
  void freeze();
  void thaw();

  // The DISPLAY value of this server, for example ":3".
  const std::string& display_name() const { return display_name_; }

 private:
  pid_t pid_ = -1;
  std::string display_name_;
};

// Gives the server the XKB keyboard layout `layout` (setxkbmap); throws when
// it cannot.
void set_keyboard_layout(const std::string& display_name, const std::string& layout);

// In a forked child before it runs a helper program: the child dies with the
// test (no helper outlives a crashed test) and its streams go to the null
// device.
void become_helper_child();

// Ends a child process: SIGTERM, then SIGKILL if it has not gone within a
// second; reaps it.
void stop_child(pid_t pid);

}  // namespace window_test
