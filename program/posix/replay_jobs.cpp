// The replays of --verify shared among processes on a POSIX system: each
// forked worker replays its share and writes what did not follow to a file
// of its own, which the parent reads back. Each worker tells the parent how
// far it has come through a pipe of its own, whose end tells the parent the
// worker is done: the parent reaps each worker as it finishes, and ends the
// others at once when one fails. A worker ends with its parent, however the
// parent ends.
#include "program/replay_jobs.h"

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
#include <cstdlib>
#include <thread>

#include "program/verify_progress.h"

namespace program {
namespace {

// A worker tells its count of games replayed no more often than this.
constexpr auto report_every = std::chrono::milliseconds(100);

struct Worker {
  pid_t pid = -1;
  FILE* out = nullptr;     // its mismatches
  int reports = -1;        // the read end of its pipe; -1 once it has ended
  int64_t replayed = 0;    // its games replayed, as last told
  bool succeeded = false;  // it ended with exit code 0
};

// The worker's side of its pipe.
struct Reporting {
  int pipe = -1;
  int64_t replayed = 0;
  std::chrono::steady_clock::time_point told;
};
Reporting reporting;

void tell_replayed() {
  ++reporting.replayed;
  const auto now = std::chrono::steady_clock::now();
  if (now - reporting.told < report_every) return;
  reporting.told = now;
  // Eight bytes, written whole (below PIPE_BUF); the parent reads only whole counts.
  [[maybe_unused]] const ssize_t written =
      write(reporting.pipe, &reporting.replayed, sizeof reporting.replayed);
}

// The share of one process, written to `out` as "INDEX TEXT" lines.
bool write_share(FILE* out, const std::vector<Mismatch>& mismatches) {
  for (const Mismatch& mismatch : mismatches)
    std::fprintf(out, "%zu %s\n", mismatch.index, mismatch.text.c_str());
  return std::fflush(out) == 0 && std::ferror(out) == 0;
}

bool read_share(FILE* in, std::vector<Mismatch>& mismatches) {
  std::rewind(in);
  char* buffer = nullptr;
  size_t size = 0;
  ssize_t length = 0;
  bool read = true;
  while (read && (length = getline(&buffer, &size, in)) > 0) {
    const std::string text(buffer, static_cast<size_t>(length - 1));
    const size_t space = text.find(' ');
    read = space != std::string::npos && space > 0;
    if (read) mismatches.push_back({std::stoul(text.substr(0, space)), text.substr(space + 1)});
  }
  std::free(buffer);
  return read;
}

// The worker, in the forked process: it ends with its parent, replays its
// share and never returns.
[[noreturn]] void run_worker(pid_t parent, int pipe, FILE* out,
                             const std::vector<record::GameLine>& games, size_t job, size_t jobs,
                             ReplayShare replay_share) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // A parent that ended before that was asked for has left the worker to another.
  if (getppid() != parent) _exit(1);
  reporting = {pipe, 0, std::chrono::steady_clock::now()};
  _exit(write_share(out, replay_share(games, job, jobs, tell_replayed)) ? 0 : 1);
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
    worker.replayed = told[static_cast<size_t>(length) / sizeof told[0] - 1];
  return true;
}

// Waits for the workers, showing their progress and reaping each as it ends;
// false when one failed (the others are then ended at once).
bool wait_for(std::vector<Worker>& workers) {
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
    int64_t replayed = 0;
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
      replayed += worker.replayed;
    }
    show_progress(replayed);
  }
  for (Worker& worker : workers) {
    if (worker.reports < 0) continue;
    kill(worker.pid, SIGKILL);
    reap(worker);
  }
  return all_succeeded;
}

}  // namespace

// One process for each of the machine's cores (at most 8, and at least four
// games each).
std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t replayable, ReplayShare replay_share) {
  const auto cores = static_cast<int64_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  const auto jobs = static_cast<size_t>(std::clamp<int64_t>(replayable / 4, 1, cores));
  begin_progress(replayable);
  if (jobs == 1) {
    std::vector<Mismatch> mismatches = replay_share(games, 0, 1, count_one_replayed);
    end_progress();
    return mismatches;
  }
  std::fflush(nullptr);
  const pid_t parent = getpid();
  std::vector<Worker> workers;
  bool all_started = true;
  for (size_t job = 0; job < jobs && all_started; ++job) {
    Worker worker;
    int ends[2] = {-1, -1};
    worker.out = std::tmpfile();
    all_started = worker.out != nullptr && pipe(ends) == 0;
    if (all_started) worker.pid = fork();
    if (worker.pid == 0) {
      close(ends[0]);
      run_worker(parent, ends[1], worker.out, games, job, jobs, replay_share);
    }
    if (ends[1] >= 0) close(ends[1]);
    all_started = all_started && worker.pid > 0;
    if (all_started) {
      worker.reports = ends[0];
      workers.push_back(worker);
    } else {
      if (ends[0] >= 0) close(ends[0]);
      if (worker.out != nullptr) std::fclose(worker.out);
    }
  }
  if (!all_started) {
    for (Worker& worker : workers) kill(worker.pid, SIGKILL);
  }
  bool all_done = wait_for(workers) && all_started;
  end_progress();
  std::vector<Mismatch> mismatches;
  for (Worker& worker : workers) {
    all_done = all_done && read_share(worker.out, mismatches);
    std::fclose(worker.out);
  }
  if (!all_done) return std::nullopt;
  std::sort(mismatches.begin(), mismatches.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.index < b.index; });
  return mismatches;
}

}  // namespace program
