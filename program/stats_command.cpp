#include "program/stats_command.h"

#include <cstdio>

#include "platform/files.h"
#include "program/record_choice.h"
#include "services/record/chart.h"
#include "services/record/record_tally.h"
#include "services/record/summary.h"

namespace program {
namespace {

// Exit code of a record or chart that cannot be read or written.
constexpr int failed = 1;

int refuse(const char* what, const std::string& path, const std::string& why) {
  std::fprintf(stderr, "mind-nudge: %s %s: %s\n", what, path.c_str(), why.c_str());
  return failed;
}

int draw_chart(const record::RecordTally& tally, const std::string& record_path,
               const std::string& chart_path) {
  const char* what = "cannot draw the chart in";
  if (tally.games_counted == 0) return refuse(what, chart_path, "the record holds no games");
  if (platform::same_file(chart_path, record_path))
    return refuse(what, chart_path, "that is the record");
  if (std::string error = record::write_chart(tally, chart_path); !error.empty())
    return refuse(what, chart_path, error);
  std::printf("The chart is in %s.\n", chart_path.c_str());
  return 0;
}

}  // namespace

int print_stats(const CommandLine& command_line) {
  const record::PlaceFound place = named_record(command_line);
  if (place.path.empty()) {
    std::fprintf(stderr, "mind-nudge: no record to read: %s\n", place.error.c_str());
    return failed;
  }
  // One pass over the record: the summary and the chart keep counts and a
  // bit a game, never the games.
  const record::RecordTally tally = record::tally_record(place.path);
  if (tally.status == record::ReadStatus::unreadable)
    return refuse("cannot read the record", place.path, tally.error);
  std::fputs(record::summary_text(tally, place.path).c_str(), stdout);
  if (command_line.chart_file.empty()) return 0;
  return draw_chart(tally, place.path, command_line.chart_file);
}

}  // namespace program
