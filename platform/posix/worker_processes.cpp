// A shared work on a POSIX system: each forked worker runs its share and
// writes its result to a file of its own, which the parent reads back. Each
// worker tells the parent how far it has come through a pipe of its own,
// whose end tells the parent the worker is done: the parent reaps each
// worker as it finishes, and ends the others at once when one fails. A
// worker ends with its parent, however the parent ends.
#include "platform/worker_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {
namespace {

// A worker tells its count of units done no more often than this.
constexpr auto report_every = std::chrono::milliseconds(100);

struct Worker {
  pid_t pid = -1;
  FILE* out = nullptr;     // its result
  int reports = -1;        // the read end of its pipe; -1 once it has ended
  int64_t done = 0;        // its units done, as last told
  bool succeeded = false;  // it ended with exit code 0
};

// The worker's side of its pipe.
struct Reporting {
  int pipe = -1;
  int64_t done = 0;
  std::chrono::steady_clock::time_point told;
};
Reporting reporting;

void tell_unit_done() {
  ++reporting.done;
  const auto now = std::chrono::steady_clock::now();
  if (now - reporting.told < report_every) return;
  reporting.told = now;
  // Eight bytes, written whole (below PIPE_BUF); the parent reads only whole counts.
  [[maybe_unused]] const ssize_t written =
      write(reporting.pipe, &reporting.done, sizeof reporting.done);
}

bool write_result(FILE* out, const std::string& result) {
  return std::fwrite(result.data(), 1, result.size(), out) == result.size() &&
         std::fflush(out) == 0 && std::ferror(out) == 0;
}

bool read_result(FILE* in, std::string& result) {
  std::rewind(in);
  char buffer[4096];
  size_t length = 0;
  while ((length = std::fread(buffer, 1, sizeof buffer, in)) > 0) result.append(buffer, length);
  return std::ferror(in) == 0;
}

// The worker, in the forked process: it ends with its parent, runs its share
// and never returns.
[[noreturn]] void run_worker(pid_t parent, int pipe, FILE* out, size_t worker,
                             const WorkerShare& share) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // A parent that ended before that was asked for has left the worker to another.
  if (getppid() != parent) _exit(1);
  reporting = {pipe, 0, std::chrono::steady_clock::now()};
  _exit(write_result(out, share(worker, tell_unit_done)) ? 0 : 1);
}

// The worker's pipe has ended: it has, too. Reaps it.
void reap(Worker& worker) {
  close(worker.reports);
  worker.reports = -1;
  int status = 0;
  pid_t reaped = 0;
  while ((reaped = waitpid(worker.pid, &status, 0)) < 0 && errno == EINTR) {
  }
  worker.succeeded = reaped == worker.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads what the worker told; false once its pipe has ended.
bool read_reports(Worker& worker) {
  int64_t told[16];
  const ssize_t length = read(worker.reports, told, sizeof told);
  if (length < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (length <= 0) return false;
  if (length >= static_cast<ssize_t>(sizeof told[0]))
    worker.done = told[static_cast<size_t>(length) / sizeof told[0] - 1];
  return true;
}

// Waits for the workers, showing their progress and reaping each as it ends;
// false when one failed (the others are then ended at once).
bool wait_for(std::vector<Worker>& workers, ShowUnits show_units) {
  size_t running = workers.size();
  bool all_succeeded = true;
  while (running > 0 && all_succeeded) {
    std::vector<pollfd> watched;
    for (const Worker& worker : workers)
      if (worker.reports >= 0) watched.push_back({worker.reports, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      all_succeeded = false;
      break;
    }
    int64_t done = 0;
    for (Worker& worker : workers) {
      if (worker.reports >= 0) {
        const auto seen = std::find_if(watched.begin(), watched.end(),
                                       [&](const pollfd& p) { return p.fd == worker.reports; });
        if (seen->revents != 0 && !read_reports(worker)) {
          reap(worker);
          --running;
          all_succeeded = all_succeeded && worker.succeeded;
        }
      }
      done += worker.done;
    }
    show_units(done);
  }
  for (Worker& worker : workers) {
    if (worker.reports < 0) continue;
    kill(worker.pid, SIGKILL);
    reap(worker);
  }
  return all_succeeded;
}

}  // namespace

size_t worker_limit(size_t most) {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(most, 1));
}

std::optional<std::vector<std::string>> run_workers(size_t workers, const WorkerShare& share,
                                                    ShowUnits show_units) {
  if (workers <= 1) return run_shares_here(workers, share, show_units);
  std::fflush(nullptr);
  const pid_t parent = getpid();
  std::vector<Worker> started;
  bool all_started = true;
  for (size_t number = 0; number < workers && all_started; ++number) {
    Worker worker;
    int ends[2] = {-1, -1};
    worker.out = std::tmpfile();
    all_started = worker.out != nullptr && pipe(ends) == 0;
    if (all_started) worker.pid = fork();
    if (worker.pid == 0) {
      close(ends[0]);
      run_worker(parent, ends[1], worker.out, number, share);
    }
    if (ends[1] >= 0) close(ends[1]);
    all_started = all_started && worker.pid > 0;
    if (all_started) {
      worker.reports = ends[0];
      started.push_back(worker);
    } else {
      if (ends[0] >= 0) close(ends[0]);
      if (worker.out != nullptr) std::fclose(worker.out);
    }
  }
  if (!all_started) {
    for (Worker& worker : started) kill(worker.pid, SIGKILL);
  }
  bool all_done = wait_for(started, show_units) && all_started;
  std::vector<std::string> results(started.size());
  for (size_t number = 0; number < started.size(); ++number) {
    all_done = all_done && read_result(started[number].out, results[number]);
    std::fclose(started[number].out);
  }
  if (!all_done) return std::nullopt;
  return results;
}

}  // namespace platform
