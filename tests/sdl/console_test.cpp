#include "platform/sdl/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl/signals.h"

namespace platform::sdl {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    read_end = ends[0];
    write_end = ends[1];
  }
  ~Pipe() {
    close_write();
    if (read_end >= 0) close(read_end);
  }
  void write_text(std::string_view text) const {
    EXPECT_EQ(write(write_end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void close_write() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
};

TEST(Console, TerminalsAndTheNullDeviceAreTheConsole) {
  const int null_device = open("/dev/null", O_RDWR);
  EXPECT_TRUE(is_console(null_device));
  close(null_device);

  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int terminal_side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  EXPECT_TRUE(is_console(terminal_side));
  close(terminal_side);
  close(terminal);
}

TEST(Console, FilesPipesSocketsAndOtherDevicesAreNot) {
  FILE* file = std::tmpfile();
  EXPECT_FALSE(is_console(fileno(file)));
  std::fclose(file);

  Pipe pipe;
  EXPECT_FALSE(is_console(pipe.read_end));
  EXPECT_FALSE(is_console(pipe.write_end));

  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  EXPECT_FALSE(is_console(sockets[0]));
  close(sockets[0]);
  close(sockets[1]);

  const int zero_device = open("/dev/zero", O_RDONLY);
  EXPECT_FALSE(is_console(zero_device));  // a character device, but not the console
  close(zero_device);

  EXPECT_FALSE(is_console(-1));
}

std::vector<std::string> read_all_lines(LineSource& source) {
  std::vector<std::string> lines;
  for (;;) {
    LineRead read = read_line(source);
    if (read.status != LineStatus::line) {
      EXPECT_EQ(read.status, LineStatus::end);
      return lines;
    }
    lines.push_back(read.text);
  }
}

TEST(Console, PipedInputIsReadLineByLine) {
  headless::install();
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"two answers", "d\nq\n", {"d", "q"}},
      {"last line without a line end", "d\n p ", {"d", " p "}},
      {"carriage returns of DOS files", "D\r\nP\r", {"D", "P"}},
      {"empty lines", "\n\n", {"", ""}},
      {"nothing", "", {}},
      {"a line longer than one read",
       std::string(5000, 'x') + "\ny",
       {std::string(5000, 'x'), "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    pipe.write_text(c.input);
    pipe.close_write();
    LineSource source{pipe.read_end, {}, false};
    EXPECT_EQ(read_all_lines(source), c.lines);
    EXPECT_EQ(read_line(source).status, LineStatus::end);  // and it stays ended
  }
}

TEST(Console, ReadWaitsForALineStillBeingWritten) {
  headless::install();
  Pipe pipe;
  std::thread writer([&] {
    pipe.write_text("pl");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pipe.write_text("ay\n");
  });
  LineSource source{pipe.read_end, {}, false};
  const LineRead read = read_line(source);
  writer.join();
  EXPECT_EQ(read.status, LineStatus::line);
  EXPECT_EQ(read.text, "play");
}

TEST(Console, AnEndRequestEndsAWaitForInput) {
  headless::install();
  Pipe pipe;  // stays open and empty: without the request the read would wait forever
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    request_quit();
  });
  LineSource source{pipe.read_end, {}, false};
  EXPECT_EQ(read_line(source).status, LineStatus::quit);
  closer.join();
  clear_quit_request();
}

TEST(Console, WritingToAClosedPipeLosesOnlyTheOutput) {
  start_signal_watch();
  Pipe pipe;
  close(pipe.read_end);
  pipe.read_end = -1;
  write_byte(pipe.write_end, 'x');  // would end the process by SIGPIPE
  stop_signal_watch();
  SUCCEED();
}

}  // namespace
}  // namespace platform::sdl
