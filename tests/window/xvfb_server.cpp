/*
 * Forks and execs Xvfb, then blocks on a pipe until the server reports its display number, so a
 * constructed object already has a usable display name. The process id is the shared state: above
 * zero it is a live child to signal, and -1 turns stopping, freezing and thawing into no-ops. The
 * keyboard layout is set by a second, short-lived child that needs the display name first.
 */
#include "tests/window/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/window/polling.h"

namespace window_test {
namespace {

// Child side: Xvfb writes its display number to `number_fd` once it accepts
// connections. Its own output goes to the null device.
[[noreturn]] void exec_xvfb(int number_fd, ScreenSize screen) {
  become_helper_child();
  fcntl(number_fd, F_SETFD, 0);  // keep it open across exec
  const std::string fd_text = std::to_string(number_fd);
  const std::string screen_text =
      std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
  // Without -noreset the server would reset when its last client disconnects, losing a layout that
  // setxkbmap had just set.
  execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen_text.c_str(),
         "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
  _exit(127);
}

// Reads the display number line from `fd`, waiting up to ten seconds.
std::string read_display_number(int fd) {
  std::string text;
  const auto deadline = Clock::now() + 10s;
  // One read may bring only part of the line, so "1" then "2\n" gives "12"; text without a newline
  // counts as failure.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
    pollfd poll_fd{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&poll_fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[32];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<size_t>(count));
  }
  if (text.find('\n') == std::string::npos) return {};
  return text.substr(0, text.find('\n'));
}

}  // namespace

XvfbServer::XvfbServer(ScreenSize screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe for Xvfb failed");
  pid_ = fork();
  if (pid_ == 0) exec_xvfb(fds[1], screen);
  // With the parent's write end closed, an Xvfb that exits early ends the read at once instead of
  // using up the ten seconds.
  close(fds[1]);
  const std::string number = pid_ > 0 ? read_display_number(fds[0]) : std::string{};
  close(fds[0]);
  if (number.empty()) {
    if (pid_ > 0) stop_child(pid_);
    pid_ = -1;
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  display_name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  stop();
}

void XvfbServer::stop() {
  thaw();  // a stopped server would not see the request to end
  if (pid_ > 0) stop_child(pid_);
  pid_ = -1;
}

void XvfbServer::freeze() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void XvfbServer::thaw() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

void become_helper_child() {
  // The death signal setting survives the exec, so it still covers the helper program.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, STDIN_FILENO);
  dup2(null_fd, STDOUT_FILENO);
  dup2(null_fd, STDERR_FILENO);
}

void set_keyboard_layout(const std::string& display_name, const std::string& layout) {
  const pid_t pid = fork();
  if (pid == 0) {
    become_helper_child();
    execlp("setxkbmap", "setxkbmap", "-display", display_name.c_str(), layout.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // Waiting here means the layout is in place on return; a failed exec arrives as status 127 and
  // throws too.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("setxkbmap " + layout +
                             " failed (is the x11-xkb-utils package installed?)");
}

void stop_child(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  // WNOHANG reaps the child as soon as it has exited, so the blocking wait below runs only after
  // SIGKILL.
  const bool gone = wait_until(1000ms, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!gone) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace window_test
