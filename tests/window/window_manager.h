#pragma once
// A small window manager (JWM) on the test's private display, for the tests
// that need one: full screen is a request that only a window manager grants.

#include <sys/types.h>

#include <string>

#include "tests/window/x_display.h"

namespace window_test {

class WindowManager {
 public:
  // Starts it and waits until it manages the screen; throws
  // std::runtime_error when it cannot (is the jwm package installed?).
  WindowManager(const std::string& display_name, XDisplay& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  std::string config_path_;
  pid_t pid_ = -1;
};

}  // namespace window_test
