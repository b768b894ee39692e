// The page's record panel asks the program for what --stats tells of the
// record that the page keeps: the summary and the chart's figures, from the
// same code. The page writes the record's text into the buffer, has it read,
// then asks for each.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/record/chart_figures.h"
#include "services/record/record_tally.h"
#include "services/record/summary.h"

namespace {

// What the summary calls the record the page keeps.
constexpr const char* page_record_name = "kept in this browser";

std::string text;
record::RecordTally tally;
std::string summary;
std::vector<double> chart;

}  // namespace

extern "C" {

// Room for a record's text of `size` bytes, for the page to write into.
EMSCRIPTEN_KEEPALIVE char* mn_record_text(int size) {
  text.assign(static_cast<size_t>(size < 0 ? 0 : size), '\0');
  return text.data();
}

// Reads the text written; returns the games in it that the summary counts.
EMSCRIPTEN_KEEPALIVE int mn_record_read() {
  tally = record::tally_record_text(text);
  return static_cast<int>(tally.games_counted);
}

// The summary of the record read, as --stats prints it, ended by 0.
EMSCRIPTEN_KEEPALIVE const char* mn_record_summary() {
  summary = record::summary_text(tally, page_record_name);
  return summary.c_str();
}

// The chart's figures of the record read (its result's games, or without
// one the practice played last), at most `columns` + 1 points: their count,
// then for each its games, wins and band's low and high.
EMSCRIPTEN_KEEPALIVE const double* mn_record_chart(int columns) {
  const record::GroupTally* games = record::charted_games(tally);
  const std::vector<record::ChartPoint> points = games == nullptr
                                                     ? std::vector<record::ChartPoint>{}
                                                     : record::chart_points(games->won, columns);
  chart.assign(1, static_cast<double>(points.size()));
  for (const record::ChartPoint& point : points)
    chart.insert(chart.end(),
                 {static_cast<double>(point.games), static_cast<double>(point.wins),
                  static_cast<double>(point.band.low), static_cast<double>(point.band.high)});
  return chart.data();
}

}  // extern "C"
