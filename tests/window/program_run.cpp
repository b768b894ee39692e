/*
 * Starts the game as a child process with chosen standard streams, feeds its input, collects its
 * output and keeps its exit status. The constructor does the whole start: it settles the
 * environment, opens the terminal and pipes, forks through start_child, then keeps just the ends
 * the test uses. After that the state is polled, not pushed: running() reaps the child, and
 * output() and error_output() gather whatever has arrived when they are called. The exit code,
 * once stored, marks the process id as spent, so signals and the final kill go through running()
 * first.
 */
#include "tests/window/program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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
  // Without a "=" find gives npos and the whole text is the name.
  return variable.substr(0, variable.find('='));
}

// The test's environment without the variables that choose a display, and
// with the setup's own in place of any of the same name.
std::vector<std::string> child_environment(const ProgramSetup& setup) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable_name(variable);
    // An inherited entry is dropped when the setup has one of the same name; keeping both would
    // leave it to the program's lookup which of the two counts.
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

// The pointers lead into `texts`, which must stay alive and unchanged until execve has used them.
// The closing null is how execve finds the end of the list.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void write_all(int fd, std::string_view text) {
  size_t done = 0;
  // A write may take just part of the text, so each pass goes on from `done`; an error ends the
  // loop.
  while (done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
}

// The child's end of one stream; -1 for a closed one.
int child_fd(Stream stream, int terminal_fd, int pipe_fd, int null_fd) {
  switch (stream) {
    case Stream::terminal:
      return terminal_fd;
    case Stream::pipe:
      return pipe_fd;
    case Stream::closed:
      return -1;
    case Stream::null_device:
      break;
  }
  return null_fd;
}

// In the child: descriptor `target` becomes `fd`, or is closed for -1.
void place_stream(int fd, int target) {
  if (fd < 0) {
    close(target);
  } else {
    dup2(fd, target);
  }
}

// Reads what `fd` holds now (it does not block) onto `text`.
void read_available(int fd, std::string& text) {
  char buffer[4096];
  ssize_t count = 0;
  // Stops at end of file, on an error, or when a non-blocking descriptor has nothing more for now.
  // A descriptor of -1 reads nothing.
  while (fd >= 0 && (count = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(count));
  }
}

}  // namespace

namespace {

// The setup with a fresh XDG_STATE_HOME and XDG_CONFIG_HOME, unless it names
// them, so that no run adds games to the record of the user running the
// tests, or reads or keeps their window settings, or another run's.
ProgramSetup with_own_homes(ProgramSetup setup,
                            std::unique_ptr<test_support::TemporaryDirectory>& homes) {
  for (const char* name : {"XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
    const bool named =
        std::any_of(setup.environment.begin(), setup.environment.end(),
                    [&](const std::string& variable) { return variable_name(variable) == name; });
    if (named) continue;
    // Made once, for the first name that is missing, and shared: the two homes are then subpaths
    // of one directory. The caller's pointer owns it, so it lasts as long as the run.
    if (!homes) homes = std::make_unique<test_support::TemporaryDirectory>("mind_nudge_homes");
    setup.environment.push_back(std::string(name) + "=" + homes->path() + "/" + name);
  }
  return setup;
}

}  // namespace

ProgramRun::ProgramRun(const ProgramSetup& given_setup) {
  const ProgramSetup setup = with_own_homes(given_setup, homes_);
  const bool on_terminal = setup.input == Stream::terminal || setup.output == Stream::terminal ||
                           setup.error == Stream::terminal;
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
  int error_pipe[2] = {-1, -1};
  if (setup.error == Stream::pipe && pipe2(error_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("error pipe failed");
  }
  // Only the copies on the child's standard streams stay open across exec.
  for (int fd : {terminal_master, terminal_slave}) {
    if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  // The child must be running before the piped input is written: text larger than the pipe's
  // capacity blocks until somebody reads it.
  start_child(setup, terminal_slave, input_pipe[0], output_pipe[1], error_pipe[1]);

  // The child has its own copies by now. If the test kept the input pipe's read end, a write after
  // the program's end could fill the pipe and block for good.
  for (int fd : {terminal_slave, input_pipe[0], output_pipe[1], error_pipe[1]}) {
    if (fd >= 0) close(fd);
  }
  if (input_pipe[1] >= 0) {
    write_all(input_pipe[1], setup.piped_input);
    if (setup.keep_input_open) {
      input_fd_ = input_pipe[1];
    } else {
      close(input_pipe[1]);
    }
  }
  // Without an output pipe this is the terminal's master side, even if just the input or error
  // stream is on the terminal; with neither it is -1 and output() stays empty.
  output_fd_ = setup.output == Stream::pipe ? output_pipe[0] : terminal_master;
  if (output_fd_ != terminal_master && terminal_master >= 0) close(terminal_master);
  // read_available reads until nothing is left, so on a blocking descriptor output() would hang
  // while the program is alive but silent.
  if (output_fd_ >= 0) fcntl(output_fd_, F_SETFL, O_NONBLOCK);
  error_fd_ = error_pipe[0];
  if (error_fd_ >= 0) fcntl(error_fd_, F_SETFL, O_NONBLOCK);
}

void ProgramRun::start_child(const ProgramSetup& setup, int terminal_fd, int input_fd,
                             int output_fd, int error_fd) {
  // The strings and pointer lists are built before the fork and held in locals, so the child finds
  // them ready in its copy of the memory.
  std::vector<std::string> environment = child_environment(setup);
  std::vector<char*> envp = c_strings(environment);
  const std::string program = setup.program.empty() ? MIND_NUDGE_PROGRAM : setup.program;
  std::vector<std::string> command_line{program};
  command_line.insert(command_line.end(), setup.arguments.begin(), setup.arguments.end());
  std::vector<char*> argv = c_strings(command_line);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ != 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);  // no game outlives a crashed test
  // A process must lead a session without a controlling terminal before TIOCSCTTY can give it one,
  // so setsid comes first.
  setsid();
  if (terminal_fd >= 0) ioctl(terminal_fd, TIOCSCTTY, 0);
  const int null_fd = open("/dev/null", O_RDWR);
  // dup2 clears close-on-exec on the copy, so the standard streams survive execve while the
  // descriptors they came from close.
  place_stream(child_fd(setup.input, terminal_fd, input_fd, null_fd), STDIN_FILENO);
  place_stream(child_fd(setup.output, terminal_fd, output_fd, null_fd), STDOUT_FILENO);
  if (setup.error) {
    place_stream(child_fd(*setup.error, terminal_fd, error_fd, null_fd), STDERR_FILENO);
  }
  // Opened without close-on-exec, so it is closed by hand, unless it landed on one of the standard
  // descriptors itself.
  if (null_fd > STDERR_FILENO) close(null_fd);
  execve(program.c_str(), argv.data(), envp.data());
  // Reached only when execve fails; the test then sees exit code 127. _exit skips the exit
  // handlers and buffered output copied from the test process.
  _exit(127);
}

ProgramRun::~ProgramRun() {
  if (running()) stop_child(pid_);
  if (output_fd_ >= 0) close(output_fd_);
  if (error_fd_ >= 0) close(error_fd_);
  if (input_fd_ >= 0) close(input_fd_);
}

std::optional<int> ProgramRun::wait_exit(Milliseconds timeout) {
  wait_until(timeout, [&] { return !running(); });
  // Read once more after the wait, so that text written just before the end is included. On a
  // timeout the exit code is still unset and the result is empty.
  output();
  error_output();
  return exit_code_;
}

bool ProgramRun::running() {
  // A reaped child must not be waited for again: its process id may already belong to another
  // process.
  if (exit_code_) return false;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid_, &status, WNOHANG, &usage) != pid_) return true;
  // An exit with 1 gives 1; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  peak_memory_kb_ = usage.ru_maxrss;
  return false;
}

void ProgramRun::write_input(std::string_view text) {
  if (input_fd_ >= 0) write_all(input_fd_, text);
}

void ProgramRun::close_input() {
  if (input_fd_ >= 0) close(input_fd_);
  // Marks the descriptor as closed, so the destructor does not close it again and later
  // write_input calls do nothing.
  input_fd_ = -1;
}

void ProgramRun::send_signal(int signal_number) {
  if (running()) kill(pid_, signal_number);
}

const std::string& ProgramRun::output() {
  read_available(output_fd_, output_);
  return output_;
}

const std::string& ProgramRun::error_output() {
  read_available(error_fd_, error_output_);
  return error_output_;
}

std::string ProgramRun::descriptor_target(int fd) {
  if (!running()) return {};
  const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
  char target[256];
  // readlink adds no terminating null, so the string is built from the returned length; a target
  // over 256 bytes is cut there.
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string{};
}

}  // namespace window_test
