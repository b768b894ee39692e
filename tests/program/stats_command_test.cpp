// mind-nudge --stats as a player runs it: the summary of a record on standard
// output, the chart, and the refusals, without a display.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

namespace {

using test_support::file_text;

// Runs the built program in a child process and checks what it leaves: exit code, standard output,
// standard error and files on disk. run_program passes the arguments and a state directory,
// collects both pipes through read_all and returns their text with the exit code. The StatsCommand
// fixture writes a small record anew before each test, so a test may overwrite or empty it without
// touching another. Expected totals follow from the lines of the record texts, so a changed line
// there means new numbers in the tests.
struct ProgramResult {
  int code = -1;
  std::string out;
  std::string err;
};

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(count));
  close(fd);
  return text;
}

// What a run may change: standard output to a file instead of the pipe, and
// a limit on the size of the files it writes.
struct RunOptions {
  // Opened for writing but not created, so it must name something that exists, such as /dev/full.
  const char* out_file = nullptr;
  rlim_t file_size_limit = RLIM_INFINITY;
};

// The program with `arguments`, no display and XDG_STATE_HOME as given.
ProgramResult run_program(std::vector<std::string> arguments, const std::string& state_home,
                          RunOptions options = {}) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{options.file_size_limit, options.file_size_limit};
    // The codes 126 here and 127 below tell a failed limit or a failed exec from the program's own
    // 0, 1 and 2. _exit skips the exit handlers and stdio buffers the child copied from the test
    // process.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    // With out_file set the pipe carries nothing, but the child still holds out[1], so read_all
    // returns an empty text once the program ends.
    dup2(options.out_file != nullptr ? open(options.out_file, O_WRONLY) : out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    // execv wants mutable strings and a null pointer at the end. The pointers lead into arguments,
    // which is held by value and stays alive until exec replaces the process.
    std::vector<char*> argv{const_cast<char*>(MIND_NUDGE_PROGRAM)};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(MIND_NUDGE_PROGRAM, argv.data());
    _exit(127);
  }
  // The parent's copies of the write ends must go before reading, or read_all would wait for an
  // end of file that cannot come.
  close(out[1]);
  close(err[1]);
  ProgramResult run;
  // The summaries are short: one pipe can be read to its end before the other.
  run.out = read_all(out[0]);
  run.err = read_all(err[0]);
  int status = 0;
  // Reaped only after both pipes are drained: waiting first could hang once the program filled a
  // pipe. A program killed by a signal counts as -1.
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

constexpr const char* fixture =
    "version,local_time,chosen,end,verdict,steps,walk_seconds,pace\n"
    "1,2026-12-20 20:01:02,up,200,win,31022,3.102,10000\n"
    "1,2026-12-20 20:01:12,down,-200,win,52010,5.201,10000\n"
    "1,2026-12-20 20:01:20,down,200,lose,18000,1.800,10000\n"
    "1,2026-12-20 20:01:31,up,200,win,40\n"  // cut short by a crash
    "1,2026-12-21 09:15:00,up,200,win,12000,1.200,10000\n"
    "4,2027-06-01 10:00:00,up,200,win,12000,1.200,10000,calm\n"
    "1,2026-12-21 09:15:09,up,200,win,400,0.004,0\n"
    "1,2026-12-21 09:15:20,down,-200,win,66000,6.600,10000\n"
    "1,2026-12-21 09:1";  // and the last line too

class StatsCommand : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before a program starts.
  void SetUp() override { std::ofstream(record_, std::ios::binary) << fixture; }

  test_support::TemporaryDirectory temporary_{"stats_command"};
  std::string directory_ = temporary_.path();
  std::string record_ = directory_ + "/record.csv";
};

TEST_F(StatsCommand, TheSummaryOfASmallRecord) {
  const ProgramResult run = run_program({"--stats", "--record=" + record_}, directory_);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  // The paced and the unpaced games apart (the text itself is the summary's
  // own test's), and the lines that were skipped.
  EXPECT_TRUE(run.out.starts_with("The record " + record_ +
                                  ":\n"
                                  "You have declared no session, so there is no result: your 6 "
                                  "games are practice (--session=N declares one).\n"))
      << run.out;
  EXPECT_NE(run.out.find("  It holds 2 kinds of games, each described apart: they are never "
                         "pooled.\n"
                         "  Games at 10,000 steps a second:\n"
                         "    Games: 5, won 4, lost 1.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n  Unpaced games:\n    Games: 1, won 1, lost 0.\n"), std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with(
      "Current run in practice, Games at 10,000 steps a second: 2 wins in a row.\n"
      "2 damaged lines skipped.\n"
      "1 line from a newer version of Mind-Nudge skipped.\n"))
      << run.out;
  EXPECT_EQ(file_text(record_), fixture);  // read, never changed
}

TEST_F(StatsCommand, TheChartIsAPng) {
  const std::string chart = directory_ + "/chart.png";
  const ProgramResult run =
      run_program({"--stats", "--record", record_, "--chart=" + chart}, directory_);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("The chart is in " + chart + ".\n")) << run.out;
  const std::string png = file_text(chart);
  // The signature takes 8 bytes, the chunk's length and type 4 each, width and height 4 each: 24
  // bytes, which the comparisons below rely on.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The header chunk: 800 x 1000 pixels, a panel for each kind of game.
  EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\x03\x20\0\0\x03\xe8", 12));
}

// A session of this version in play beside older lines: version 2's
// sessions, one completed and one abandoned, games of the kernel's bytes and
// version 1's practice.
constexpr const char* seed_a = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* seed_b = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";
const std::string sessions_fixture =
    std::string("3,2027-01-02 10:00:00,session,,,,,,9000,seed,s-3,5,,,,,,,chacha20-24\n") +
    "3,2027-01-02 10:00:05,game,up,200,win,40312,4.479,9000,seed,s-3,5,1,,,0,," + seed_a +
    ",chacha20-24\n" +
    "3,2027-01-02 10:00:35,game,down,200,lose,7820,0.868,9000,seed,s-3,5,2,,,44,," + seed_b +
    ",chacha20-24\n" +
    "version,local_time,chosen,end,verdict,steps,walk_seconds,pace\n"
    "1,2026-12-20 20:01:02,up,200,win,31022,3.447,9000\n"
    "2,2026-12-24 09:30:00,session,,,,,,9000,clock,s-1,3,,,,,\n"
    "2,2026-12-24 09:30:05,game,down,-200,win,40312,4.479,9000,clock,s-1,3,1,1000000,41205,195,\n"
    "2,2026-12-24 09:30:31,game,up,200,win,7820,0.869,9000,clock,s-1,3,2,1000457,9000,44,\n"
    "2,2026-12-24 09:31:31,game,up,200,win,7820,0.869,9000,clock,s-1,3,3,1000557,9000,44,\n"
    "2,2026-12-24 09:40:00,session,,,,,,9000,clock,s-2,10,,,,,\n"
    "2,2026-12-24 09:40:31,game,up,-200,lose,7820,0.869,9000,clock,s-2,10,1,1000657,9000,44,\n"
    "2,2026-12-24 09:41:02,game,up,200,win,2302,0.014,0,kernel,,,,,,,\n";

// The session in play is the result, its unplayed games said, and drawn; the
// sessions of version 2 are practice.
TEST_F(StatsCommand, SessionsBesideOlderLines) {
  std::ofstream(record_, std::ios::binary | std::ios::trunc) << sessions_fixture;
  const std::string chart = directory_ + "/chart.png";
  const ProgramResult run =
      run_program({"--stats", "--record=" + record_, "--chart=" + chart}, directory_);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("In your declared sessions you won 1 of 2; that is not unusual for "
                         "someone only guessing.\n"
                         "The result: every game of your declared sessions, at any pace (1 "
                         "session: 1 given up or still in play, with 3 games unplayed):\n"
                         "  Games: 2, won 1, lost 1.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  Games at 9,000 steps a second:\n"
                         "    Games: 5, won 4, lost 1.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("    4 games of them from sessions of an earlier version, whose lines "
                         "were written after their walks.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  Unpaced games from the kernel's random bytes:\n"), std::string::npos);
  // Panels: the result in play, the practice at 9,000, the kernel's games.
  EXPECT_EQ(file_text(chart).substr(12, 12), std::string("IHDR\0\0\x03\x20\0\0\x05\xdc", 12));
}

TEST_F(StatsCommand, AChartThatCannotBeWrittenLeavesTheOldOneWhole) {
  const std::string chart = directory_ + "/chart.png";
  ASSERT_EQ(run_program({"--stats", "--record=" + record_, "--chart=" + chart}, directory_).code,
            0);
  const std::string old_chart = file_text(chart);
  // A new chart is never smaller than a kilobyte: the limit stops it halfway.
  const ProgramResult full = run_program({"--stats", "--record=" + record_, "--chart=" + chart},
                                         directory_, {.file_size_limit = 1024});
  // Code 1 also shows that the program outlived the failed write and could report it; death by
  // SIGXFSZ, the default at this limit, would give -1.
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err, "mind-nudge: cannot draw the chart in " + chart +
                          ": cannot write it: File too large\n");
  EXPECT_EQ(file_text(chart), old_chart);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), {}), 2);

  // A chart through a symbolic link replaces its target and keeps the link.
  const std::string link = directory_ + "/link.png";
  std::filesystem::create_symlink(chart, link);
  // Emptied first, so that equal bytes afterwards prove the target was written again. This needs
  // the same record to give the same chart byte for byte.
  std::filesystem::resize_file(chart, 0);
  ASSERT_EQ(run_program({"--stats", "--record=" + record_, "--chart=" + link}, directory_).code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(file_text(chart), old_chart);
}

TEST_F(StatsCommand, NoRecordYet) {
  // Without --record the path comes from XDG_STATE_HOME. The fixture's record lies outside that
  // directory and is not found.
  const ProgramResult missing = run_program({"--stats"}, directory_ + "/state");
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(missing.out, "There is no record at " + directory_ +
                             "/state/mind-nudge/record.csv yet: it begins with the first "
                             "finished game.\n");
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/state"));  // reading makes nothing

  // A file of no bytes, without even a header, is a record with no games: the summary is still
  // printed, and it is the chart that makes the run fail.
  std::ofstream(record_, std::ios::trunc).flush();
  const std::string chart = directory_ + "/chart.png";
  const ProgramResult empty =
      run_program({"--stats", "--record=" + record_, "--chart=" + chart}, directory_);
  EXPECT_EQ(empty.code, 1);
  EXPECT_EQ(empty.out, "The record " + record_ + ":\nIt holds no games yet.\n");
  EXPECT_EQ(empty.err,
            "mind-nudge: cannot draw the chart in " + chart + ": the record holds no games\n");
  EXPECT_FALSE(std::filesystem::exists(chart));
}

TEST_F(StatsCommand, Refusals) {
  const ProgramResult directory = run_program({"--stats", "--record=" + directory_}, directory_);
  EXPECT_EQ(directory.code, 1);
  EXPECT_EQ(directory.out, "");
  EXPECT_EQ(directory.err,
            "mind-nudge: cannot read the record " + directory_ + ": not a regular file\n");

  const ProgramResult over_record =
      run_program({"--stats", "--record=" + record_, "--chart=" + record_}, directory_);
  EXPECT_EQ(over_record.code, 1);
  EXPECT_NE(over_record.err.find("that is the record"), std::string::npos);
  // The refusal must come before the chart is written, or the games would be lost.
  EXPECT_EQ(file_text(record_), fixture);

  const ProgramResult no_record = run_program({"--stats", "--no-record"}, directory_);
  EXPECT_EQ(no_record.code, 2);
  EXPECT_EQ(no_record.out, "");
  EXPECT_TRUE(
      no_record.err.starts_with("mind-nudge: options --stats and --no-record cannot go together"));
}

TEST_F(StatsCommand, OutputThatCannotBeWrittenFails) {
  const std::vector<std::vector<std::string>> commands{
      {"--help"}, {"--version"}, {"--stats", "--record=" + record_}};
  for (const std::vector<std::string>& command : commands) {
    // Opening /dev/full succeeds but writing to it fails with ENOSPC, so the program has to check
    // its output to notice.
    const ProgramResult run = run_program(command, directory_, {.out_file = "/dev/full"});
    EXPECT_EQ(run.code, 1) << command[0];
    EXPECT_EQ(run.err, "mind-nudge: cannot write to standard output: No space left on device\n")
        << command[0];
  }
}

}  // namespace
