// The replays of --verify shared among processes on a POSIX system: each
// forked process replays its share and writes what did not follow to a file
// of its own, which the parent reads back.
#include "program/replay_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace program {
namespace {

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

}  // namespace

// One process for each of the machine's cores (at most 8, and at least four
// games each).
std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t replayable, ReplayShare replay_share) {
  const auto cores = static_cast<int64_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  const auto jobs = static_cast<size_t>(std::clamp<int64_t>(replayable / 4, 1, cores));
  if (jobs == 1) return replay_share(games, 0, 1);
  std::fflush(nullptr);
  std::vector<std::pair<pid_t, FILE*>> running;
  bool all_done = true;
  for (size_t job = 0; job < jobs && all_done; ++job) {
    FILE* out = std::tmpfile();
    const pid_t pid = out == nullptr ? -1 : fork();
    if (pid == 0) _exit(write_share(out, replay_share(games, job, jobs)) ? 0 : 1);
    if (pid < 0) {
      if (out != nullptr) std::fclose(out);
      all_done = false;
    } else {
      running.emplace_back(pid, out);
    }
  }
  std::vector<Mismatch> mismatches;
  for (const auto& [pid, out] : running) {
    int status = 0;
    const bool done =
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    all_done = all_done && done && read_share(out, mismatches);
    std::fclose(out);
  }
  if (!all_done) return std::nullopt;
  std::sort(mismatches.begin(), mismatches.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.index < b.index; });
  return mismatches;
}

}  // namespace program
