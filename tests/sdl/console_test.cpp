/*
 * Checks which descriptors count as the console, how input is read while a wake pipe can break off
 * the wait, and what a failed write does. The tests use real descriptors from the system, such as
 * pipes, a pseudo-terminal and device files. A read ends in bytes, in the end of the input or in a
 * wake, and the tests tell these apart by StdinStatus. A wake pipe has to be opened before the
 * first read and is closed after the last one.
 */
#include "platform/sdl/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl/signals.h"

namespace platform::sdl {
namespace {

// Owns both ends of a pipe and closes what is still open when it goes out of scope; -1 marks an
// end that is already closed.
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
    // Without this the destructor would close the same number again, which may by then belong to
    // another descriptor.
    write_end = -1;
  }
};

TEST(Console, TerminalsAndTheNullDeviceAreTheConsole) {
  const int null_device = open("/dev/null", O_RDWR);
  EXPECT_TRUE(is_console(null_device));
  close(null_device);

  // The terminal side can be opened only after grantpt and unlockpt. O_NOCTTY keeps it from
  // becoming the controlling terminal of the test process.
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

// Everything read until the input ends; a wake ends the test's reading too.
std::string read_until_end(int fd, const WakePipe& wake) {
  std::string text;
  char buffer[7];  // smaller than the inputs: a read takes what fits
  for (;;) {
    const StdinRead read = read_or_wake(fd, wake, buffer, sizeof buffer);
    // Any other status leaves the loop, so a wake or an error fails the test instead of spinning.
    if (read.status != StdinStatus::bytes) {
      EXPECT_EQ(read.status, StdinStatus::end);
      return text;
    }
    // The buffer has no terminating zero, so only count bytes are taken. The 5002 byte input needs
    // at least 715 reads of 7.
    text.append(buffer, read.count);
  }
}

TEST(Console, PipedInputIsReadAsItComesUntilItsEnd) {
  WakePipe wake;
  ASSERT_TRUE(open_wake_pipe(wake));
  for (const std::string& input :
       {std::string("d\nq\n"), std::string(), std::string(5000, 'x') + "\ny"}) {
    Pipe pipe;
    // Nobody reads yet, so the input must fit into the pipe's own buffer or this write would
    // block.
    pipe.write_text(input);
    // An empty pipe reports its end only once no write end is open; until then a read waits.
    pipe.close_write();
    EXPECT_EQ(read_until_end(pipe.read_end, wake), input);
    char byte;
    EXPECT_EQ(read_or_wake(pipe.read_end, wake, &byte, 1).status, StdinStatus::end);  // stays ended
  }
  close_wake_pipe(wake);
}

TEST(Console, ReadWaitsForInputStillBeingWritten) {
  WakePipe wake;
  ASSERT_TRUE(open_wake_pipe(wake));
  Pipe pipe;
  // The delay lets the reader start waiting first, but the result is the same if the writer wins.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pipe.write_text("play\n");
    pipe.close_write();
  });
  EXPECT_EQ(read_until_end(pipe.read_end, wake), "play\n");
  // The thread uses pipe by reference, so it must finish before pipe is destroyed.
  writer.join();
  close_wake_pipe(wake);
}

TEST(Console, TheWakePipeEndsAWaitForInput) {
  WakePipe wake;
  ASSERT_TRUE(open_wake_pipe(wake));
  Pipe pipe;  // stays open and empty: without the wake the read would wait forever
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    signal_wake_pipe(wake);
  });
  char byte;
  EXPECT_EQ(read_or_wake(pipe.read_end, wake, &byte, 1).status, StdinStatus::woken);
  waker.join();
  // Drained, the pipe no longer wakes: the next read waits for the input.
  for (int i = 0; i < 100'000; ++i) signal_wake_pipe(wake);  // more than the pipe holds
  // Getting here shows that signalling a full pipe does not block, as nothing reads during the
  // loop. The drain has to take every byte, since one left over would make the next read report a
  // wake instead of the 'd'.
  drain_wake_pipe(wake);
  pipe.write_text("d");
  const StdinRead read = read_or_wake(pipe.read_end, wake, &byte, 1);
  EXPECT_EQ(read.status, StdinStatus::bytes);
  EXPECT_EQ(byte, 'd');
  close_wake_pipe(wake);
}

TEST(Console, AFullDiskIsAFailedWrite) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // Cleared so that the ENOSPC below can come only from this write. /dev/full refuses each write
  // with it.
  errno = 0;
  EXPECT_FALSE(write_byte(full, 'x'));
  EXPECT_EQ(errno, ENOSPC);
  // The report's bytes are lost, and the first loss is said on standard error.
  OutputStream output{full, false};
  testing::internal::CaptureStderr();
  // All seven bytes fail on the same output object, yet the message is expected once.
  for (char byte : std::string_view("*Break*")) write_report_byte(output, byte);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mind-nudge: a report could not be written to standard output: No space left on "
            "device\n");
  close(full);
  const int null_device = open("/dev/null", O_WRONLY);
  EXPECT_TRUE(write_byte(null_device, 'x'));
  close(null_device);
}

TEST(Console, WritingToAClosedPipeLosesOnlyTheOutput) {
  start_signal_watch();
  Pipe pipe;
  close(pipe.read_end);
  // Keeps the destructor from closing this end a second time.
  pipe.read_end = -1;
  // The result does not matter here; reaching the next line is the test.
  write_byte(pipe.write_end, 'x');  // would end the process by SIGPIPE
  stop_signal_watch();
  SUCCEED();
}

}  // namespace
}  // namespace platform::sdl
