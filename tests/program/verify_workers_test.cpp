// mind-nudge --verify's worker processes as the system sees them: they end
// with the program however it ends, each is reaped as soon as it finishes,
// and a long verify shows its progress on a terminal.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/long_walk_line.h"
#include "tests/support/temporary_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* header =
    "version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,"
    "session_length,session_game,start_tick,start_phase,seed_low,rereads";
// A line whose replay is over at once (it goes on past its 200 steps).
constexpr const char* short_line =
    "2,2026-12-24 09:30:05,game,up,200,win,200,1.000,9000,clock,,,,1000000,0,0,";

// The workers --verify starts for `games` replayable games.
int jobs_for(int games) {
  return std::clamp(std::min<int>(static_cast<int>(std::thread::hardware_concurrency()), 8), 1,
                    std::max(games / 4, 1));
}

// A record of `games` lines, those of the first worker's share long (each
// over a second to replay), the others short when `others_short`.
std::string write_record(const test_support::TemporaryDirectory& directory, int games,
                         bool others_short) {
  const std::string long_line = program_test::long_walk_line("200.000");
  const int jobs = jobs_for(games);
  const std::string path = directory.path() + "/record.csv";
  std::ofstream out(path);
  out << header << '\n';
  for (int i = 0; i < games; ++i)
    out << (i % jobs == 0 || !others_short ? long_line : short_line) << '\n';
  return path;
}

struct Process {
  pid_t pid = -1;
  char state = 0;
};

// The processes whose parent is `parent`, with their states ('Z' a zombie).
std::vector<Process> children_of(pid_t parent) {
  std::vector<Process> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    // A process may end while it is read: its file then reads as nothing.
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr) continue;
    char buffer[1024];
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    const std::string text(buffer, length);
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(text.c_str() + name_end + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back({pid, state});
  }
  if (proc != nullptr) closedir(proc);
  return children;
}

// Checks `done` until it holds or `seconds` have passed.
template <class Done>
bool within(double seconds, Done done) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// --verify of `record`, its standard error on a terminal whose other end
// `terminal` reads; its standard output thrown away.
pid_t start_verify(const std::string& record, int& terminal) {
  int other_end = -1;
  if (openpty(&terminal, &other_end, nullptr, nullptr, nullptr) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    dup2(other_end, STDERR_FILENO);
    close(terminal);
    const std::string option = "--record=" + record;
    execl(MIND_NUDGE_PROGRAM, MIND_NUDGE_PROGRAM, "--verify", option.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(other_end);
  return pid;
}

// Reads the terminal until `text` has come, for at most `seconds`.
bool terminal_shows(int terminal, const std::string& text, double seconds) {
  std::string shown;
  return within(seconds, [&] {
    pollfd ready{terminal, POLLIN, 0};
    char buffer[256];
    if (poll(&ready, 1, 10) == 1) {
      const ssize_t count = read(terminal, buffer, sizeof buffer);
      if (count > 0) shown.append(buffer, static_cast<size_t>(count));
    }
    return shown.find(text) != std::string::npos;
  });
}

// The games of each test's record.
constexpr int record_games = 160;

class VerifyWorkers : public testing::Test {
 protected:
  void SetUp() override {
    if (jobs_for(record_games) < 2) GTEST_SKIP() << "one core: --verify starts no workers";
    // The workers left behind by an ended program become this test's own,
    // to be reaped here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

  // Ends and reaps whatever is left of the verify and its workers.
  void end_all(pid_t verify, const std::vector<Process>& workers) {
    for (const Process& worker : workers) kill(worker.pid, SIGKILL);
    kill(verify, SIGKILL);
    for (const Process& worker : workers) waitpid(worker.pid, nullptr, WNOHANG);
    waitpid(verify, nullptr, WNOHANG);
  }

  test_support::TemporaryDirectory directory_{"verify_workers"};
};

// However the program is ended, its workers end with it. Each has 20 games
// or more of over a second each before it (160 among at most 8), far longer
// than the test waits for it to end.
TEST_F(VerifyWorkers, EndWithTheProgram) {
  const std::string record = write_record(directory_, record_games, false);
  const int jobs = jobs_for(record_games);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    int terminal = -1;
    const pid_t verify = start_verify(record, terminal);
    ASSERT_GT(verify, 0);
    std::vector<Process> workers;
    ASSERT_TRUE(within(30, [&] {
      workers = children_of(verify);
      return static_cast<int>(workers.size()) == jobs;
    }));
    if (signal == SIGTERM) {
      // A long verify shows how far it has come.
      EXPECT_TRUE(terminal_shows(terminal, "mind-nudge: checked ", 30));
    }
    ASSERT_EQ(kill(verify, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(verify, &status, 0), verify);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const Process& worker : workers) {
      EXPECT_TRUE(within(10, [&] { return waitpid(worker.pid, nullptr, WNOHANG) == worker.pid; }))
          << "worker " << worker.pid << " outlived the program";
    }
    end_all(verify, workers);
    close(terminal);
  }
}

// A worker that finishes is reaped at once, not when the workers before it
// have finished: the first worker's share is long, the others' short.
TEST_F(VerifyWorkers, AreReapedAsTheyFinish) {
  const std::string record = write_record(directory_, record_games, true);
  int terminal = -1;
  const pid_t verify = start_verify(record, terminal);
  ASSERT_GT(verify, 0);
  const Clock::time_point started = Clock::now();
  // The short shares are done within moments; the long one runs for a minute.
  std::vector<Process> children;
  ASSERT_TRUE(within(30, [&] {
    children = children_of(verify);
    return Clock::now() - started > std::chrono::seconds(2) && !children.empty();
  }));
  EXPECT_TRUE(within(5, [&] {
    children = children_of(verify);
    return std::none_of(children.begin(), children.end(),
                        [](const Process& child) { return child.state == 'Z'; });
  })) << "finished workers left unreaped";
  end_all(verify, children_of(verify));
  close(terminal);
}

}  // namespace
