// The replays of --verify shared among worker processes where the system
// can run them (platform/worker_processes.h): each worker replays its share
// and hands back what did not follow as "INDEX TEXT" lines, which are read
// back and put in the record's order.
#include "program/replay_jobs.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/worker_processes.h"
#include "program/verify_progress.h"

namespace program {
namespace {

std::string share_text(const std::vector<Mismatch>& mismatches) {
  std::string text;
  for (const Mismatch& mismatch : mismatches)
    text += std::to_string(mismatch.index) + ' ' + mismatch.text + '\n';
  return text;
}

// Adds the mismatches of a share's text to `mismatches`; false when the text
// is not what share_text writes.
bool read_share(std::string_view text, std::vector<Mismatch>& mismatches) {
  while (!text.empty()) {
    const size_t line_end = text.find('\n');
    const size_t space = text.find(' ');
    if (line_end == std::string_view::npos || space == 0 || space > line_end) return false;
    size_t index = 0;
    const auto [digits_end, error] = std::from_chars(text.data(), text.data() + space, index);
    if (error != std::errc{} || digits_end != text.data() + space) return false;
    mismatches.push_back({index, std::string(text.substr(space + 1, line_end - space - 1))});
    text.remove_prefix(line_end + 1);
  }
  return true;
}

}  // namespace

// One process for each of the machine's cores (at most 8, and at least four
// games each).
std::optional<std::vector<Mismatch>> replay_in_jobs(const std::vector<record::GameLine>& games,
                                                    int64_t replayable, ReplayShare replay_share) {
  const auto most = static_cast<int64_t>(platform::worker_limit(8));
  const auto jobs = static_cast<size_t>(std::clamp<int64_t>(replayable / 4, 1, most));
  begin_progress(replayable);
  const std::optional<std::vector<std::string>> shares = platform::run_workers(
      jobs,
      [&](size_t job, platform::UnitDone game_replayed) {
        return share_text(replay_share(games, job, jobs, game_replayed));
      },
      show_progress);
  end_progress();
  if (!shares) return std::nullopt;
  std::vector<Mismatch> mismatches;
  for (const std::string& share : *shares)
    if (!read_share(share, mismatches)) return std::nullopt;
  std::sort(mismatches.begin(), mismatches.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.index < b.index; });
  return mismatches;
}

}  // namespace program
