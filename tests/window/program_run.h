#pragma once
// One run of the built game as a child process, with its standard input and
// output connected as the test needs.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temporary_directory.h"
#include "tests/window/polling.h"

namespace window_test {

// Where a standard stream of the program goes.
enum class Stream {
  null_device,  // /dev/null: counts as the console
  terminal,     // a pseudo-terminal shared by every stream so marked
  pipe,         // a pipe to or from the test: not the console
  closed,       // no such descriptor when the program starts
};

struct ProgramSetup {
  std::optional<std::string> display;  // DISPLAY; unset when empty
  Stream input = Stream::null_device;
  Stream output = Stream::null_device;
  // Standard error: the test's own when unset; a pipe is read by error_output().
  std::optional<Stream> error;
  std::string piped_input;       // what a piped standard input holds before it ends
  bool keep_input_open = false;  // the piped input ends only with the run
  // Further NAME=value variables. Without XDG_STATE_HOME or XDG_CONFIG_HOME
  // among them the program keeps its record, or its window settings, in a
  // directory of its own run, removed after it.
  std::vector<std::string> environment;
  // The command line after the program's name. The walk runs unpaced unless
  // a test asks for a pace: a paced walk lasts for seconds, at times minutes.
  std::vector<std::string> arguments{"--unpaced"};
  std::string program;  // the program to run; the built one when empty
};

// Standard input and output as given; the display is left to the caller.
inline ProgramSetup with_streams(Stream input, Stream output, std::string piped_input = {}) {
  ProgramSetup setup;
  setup.input = input;
  setup.output = output;
  setup.piped_input = std::move(piped_input);
  return setup;
}

class ProgramRun {
 public:
  explicit ProgramRun(const ProgramSetup& setup);  // starts the program
  ~ProgramRun();                                   // kills it if it still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The exit code once the program has ended within `timeout`; 128 + the
  // signal number when a signal ended it.
  std::optional<int> wait_exit(Milliseconds timeout);
  bool running();
  void send_signal(int signal_number);
  // More for the piped input kept open (blocks until the program takes it),
  // and its end.
  void write_input(std::string_view text);
  void close_input();
  // The largest resident size the program reached, in kilobytes, once it has
  // ended.
  std::optional<long> peak_memory_kb() const { return peak_memory_kb_; }

  // Everything the program wrote to its terminal or output pipe so far.
  const std::string& output();
  // Everything it wrote to its standard error pipe so far.
  const std::string& error_output();
  // Where the program's descriptor `fd` leads now, as /proc shows it
  // ("/dev/null", "socket:[...]"); empty once it has ended.
  std::string descriptor_target(int fd);

 private:
  void start_child(const ProgramSetup& setup, int terminal_fd, int input_fd, int output_fd,
                   int error_fd);

  // The run's own XDG_STATE_HOME and XDG_CONFIG_HOME, when the setup names none.
  std::unique_ptr<test_support::TemporaryDirectory> homes_;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  std::optional<long> peak_memory_kb_;
  int input_fd_ = -1;   // the piped input kept open
  int output_fd_ = -1;  // the terminal's master side or the output pipe
  std::string output_;
  int error_fd_ = -1;  // the standard error pipe
  std::string error_output_;
};

}  // namespace window_test
