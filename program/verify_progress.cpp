#include "program/verify_progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "services/record/chance_words.h"

namespace program {
namespace {

using Clock = std::chrono::steady_clock;

// A verify shorter than this shows nothing; a longer one rewrites its line
// no more often than every `refresh`.
constexpr auto quiet_start = std::chrono::seconds(1);
constexpr auto refresh = std::chrono::milliseconds(250);

struct Progress {
  bool terminal = false;
  int64_t games = 0;
  Clock::time_point start;
  Clock::time_point shown_at;
  size_t shown_length = 0;  // of the line on the terminal; 0 while none is
};

Progress progress;

}  // namespace

void begin_progress(int64_t games) {
  progress = Progress{isatty(fileno(stderr)) == 1, games, Clock::now(), {}, 0};
}

void show_progress(int64_t done) {
  if (!progress.terminal) return;
  const Clock::time_point now = Clock::now();
  if (now - progress.start < quiet_start || now - progress.shown_at < refresh) return;
  const std::string line = "mind-nudge: checked " + record::grouped(done) + " of " +
                           record::grouped(progress.games) + " games";
  std::fprintf(stderr, "\r%s", line.c_str());
  // A shorter line than the last leaves none of it behind.
  for (size_t i = line.size(); i < progress.shown_length; ++i) std::fputc(' ', stderr);
  std::fflush(stderr);
  progress.shown_at = now;
  progress.shown_length = std::max(progress.shown_length, line.size());
}

void end_progress() {
  if (progress.shown_length == 0) return;
  std::fprintf(stderr, "\r%s\r", std::string(progress.shown_length, ' ').c_str());
  std::fflush(stderr);
  progress.shown_length = 0;
}

}  // namespace program
