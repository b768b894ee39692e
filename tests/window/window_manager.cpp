/*
 * Runs jwm as a child process for one test's display. The constructor writes a configuration to a
 * temporary file, forks, and returns only once the display reports a running window manager. The
 * destructor stops the child and removes the file.
 */
#include "tests/window/window_manager.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/window/polling.h"
#include "tests/window/xvfb_server.h"

namespace window_test {
namespace {

// Click to focus and nothing else: no tray or panel takes screen space.
constexpr std::string_view config = R"(<?xml version="1.0"?>
<JWM>
  <FocusModel>click</FocusModel>
</JWM>
)";

std::string write_config() {
  char path[] = "/tmp/mind-nudge-jwmrc-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot write the window manager's configuration");
  const bool written =
      write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
  close(fd);
  if (!written) throw std::runtime_error("cannot write the window manager's configuration");
  return path;
}

[[noreturn]] void exec_jwm(const std::string& display_name, const std::string& config_path) {
  become_helper_child();
  execlp("jwm", "jwm", "-display", display_name.c_str(), "-f", config_path.c_str(),
         static_cast<char*>(nullptr));
  // Reached only when execlp fails, since success replaces the process image. _exit skips the exit
  // handlers and buffered output copied from the parent.
  _exit(127);
}

}  // namespace

WindowManager::WindowManager(const std::string& display_name, XDisplay& display)
    : config_path_(write_config()) {
  pid_ = fork();
  if (pid_ == 0) exec_jwm(display_name, config_path_);
  if (pid_ < 0 || !wait_until(10000ms, [&] { return display.window_manager_running(); })) {
    // A constructor that throws gets no destructor call, so the child and the file are cleaned up
    // here.
    if (pid_ > 0) stop_child(pid_);
    unlink(config_path_.c_str());
    throw std::runtime_error("the window manager did not start (is the jwm package installed?)");
  }
}

WindowManager::~WindowManager() {
  stop_child(pid_);
  unlink(config_path_.c_str());
}

}  // namespace window_test
