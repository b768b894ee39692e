#include "tests/window/program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tests/window/xvfb_server.h"

extern char** environ;

namespace window_test {
namespace {

// The variable's name: the text before its "=".
std::string variable_name(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

// The test's environment without the variables that choose a display, and
// with the setup's own in place of any of the same name.
std::vector<std::string> child_environment(const ProgramSetup& setup) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable_name(variable);
    const bool replaced =
        std::any_of(setup.environment.begin(), setup.environment.end(),
                    [&](const std::string& own) { return variable_name(own) == name; });
    if (name != "DISPLAY" && name != "SDL_VIDEODRIVER" && name != "WAYLAND_DISPLAY" && !replaced) {
      variables.push_back(variable);
    }
  }
  if (setup.display) variables.push_back("DISPLAY=" + *setup.display);
  variables.insert(variables.end(), setup.environment.begin(), setup.environment.end());
  return variables;
}

std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
}

// The child's end of one stream.
int child_fd(Stream stream, int terminal_fd, int pipe_fd, int null_fd) {
  switch (stream) {
    case Stream::terminal:
      return terminal_fd;
    case Stream::pipe:
      return pipe_fd;
    case Stream::null_device:
      break;
  }
  return null_fd;
}

}  // namespace

namespace {

// The setup with a fresh XDG_STATE_HOME, unless it names one, so that no run
// adds games to the record of the user running the tests.
ProgramSetup with_state_home(ProgramSetup setup,
                             std::unique_ptr<test_support::TemporaryDirectory>& state_home) {
  const bool named = std::any_of(
      setup.environment.begin(), setup.environment.end(),
      [](const std::string& variable) { return variable_name(variable) == "XDG_STATE_HOME"; });
  if (named) return setup;
  state_home = std::make_unique<test_support::TemporaryDirectory>("mind_nudge_state");
  setup.environment.push_back("XDG_STATE_HOME=" + state_home->path());
  return setup;
}

}  // namespace

ProgramRun::ProgramRun(const ProgramSetup& given_setup) {
  const ProgramSetup setup = with_state_home(given_setup, state_home_);
  const bool on_terminal = setup.input == Stream::terminal || setup.output == Stream::terminal;
  int terminal_master = -1, terminal_slave = -1;
  if (on_terminal && openpty(&terminal_master, &terminal_slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  int input_pipe[2] = {-1, -1}, output_pipe[2] = {-1, -1};
  if (setup.input == Stream::pipe && pipe2(input_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("input pipe failed");
  }
  if (setup.output == Stream::pipe && pipe2(output_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("output pipe failed");
  }
  // Only the copies on the child's standard streams stay open across exec.
  for (int fd : {terminal_master, terminal_slave}) {
    if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  start_child(setup, terminal_slave, input_pipe[0], output_pipe[1]);

  for (int fd : {terminal_slave, input_pipe[0], output_pipe[1]}) {
    if (fd >= 0) close(fd);
  }
  if (input_pipe[1] >= 0) {
    write_all(input_pipe[1], setup.piped_input);
    close(input_pipe[1]);
  }
  output_fd_ = setup.output == Stream::pipe ? output_pipe[0] : terminal_master;
  if (output_fd_ != terminal_master && terminal_master >= 0) close(terminal_master);
  if (output_fd_ >= 0) fcntl(output_fd_, F_SETFL, O_NONBLOCK);
}

void ProgramRun::start_child(const ProgramSetup& setup, int terminal_fd, int input_fd,
                             int output_fd) {
  std::vector<std::string> environment = child_environment(setup);
  std::vector<char*> envp = c_strings(environment);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ != 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);  // no game outlives a crashed test
  setsid();
  if (terminal_fd >= 0) ioctl(terminal_fd, TIOCSCTTY, 0);
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(child_fd(setup.input, terminal_fd, input_fd, null_fd), STDIN_FILENO);
  dup2(child_fd(setup.output, terminal_fd, output_fd, null_fd), STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(MIND_NUDGE_PROGRAM), nullptr};
  execve(MIND_NUDGE_PROGRAM, argv, envp.data());
  _exit(127);
}

ProgramRun::~ProgramRun() {
  if (running()) stop_child(pid_);
  if (output_fd_ >= 0) close(output_fd_);
}

std::optional<int> ProgramRun::wait_exit(Milliseconds timeout) {
  wait_until(timeout, [&] { return !running(); });
  output();
  return exit_code_;
}

bool ProgramRun::running() {
  if (exit_code_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

void ProgramRun::send_signal(int signal_number) {
  if (running()) kill(pid_, signal_number);
}

const std::string& ProgramRun::output() {
  char buffer[4096];
  ssize_t count = 0;
  while (output_fd_ >= 0 && (count = read(output_fd_, buffer, sizeof buffer)) > 0) {
    output_.append(buffer, static_cast<size_t>(count));
  }
  return output_;
}

}  // namespace window_test
