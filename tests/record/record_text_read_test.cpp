// A record read from its text (as the page hands it over) as from a file,
// and the chart's figures that any drawing of the chart takes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/record/chance.h"
#include "services/record/chart_figures.h"
#include "services/record/record_reader.h"
#include "tests/support/temporary_directory.h"

namespace {

// The text of a record reads as the same record as a file of those bytes.
TEST(RecordText, ReadsAsTheSameFile) {
  test_support::TemporaryDirectory directory{"record_text"};
  const std::string game = "1,2024-03-05 10:11:12,up,200,win,4000,12.345,300";
  const std::string cases[] = {
      "",
      std::string(record::header_line) + "\n" + game + "\n" + game + "\n",
      game + "\r\n" + game,                        // CRLF, and a last line without its end
      game + "\nnot a game\n\n9,newer,line\n",     // damaged, blank and newer lines
      std::string(300, 'x') + "\n" + game + "\n",  // a line longer than any written
  };
  for (const std::string& text : cases) {
    const std::string path = directory.path() + "/record.csv";
    std::ofstream(path, std::ios::binary) << text;
    const record::RecordRead from_file = record::read_record(path);
    const record::RecordRead from_text = record::read_record_text(text);
    EXPECT_EQ(from_text.status, record::ReadStatus::read);
    EXPECT_EQ(from_text.games.size(), from_file.games.size()) << text;
    EXPECT_EQ(from_text.damaged_lines, from_file.damaged_lines) << text;
    EXPECT_EQ(from_text.newer_lines, from_file.newer_lines) << text;
    for (size_t i = 0; i < from_text.games.size() && i < from_file.games.size(); ++i)
      EXPECT_EQ(record::format_line(from_text.games[i]), record::format_line(from_file.games[i]));
  }
}

record::Bits games_won(const std::vector<bool>& verdicts) {
  record::Bits games;
  for (bool won : verdicts) games.push(won);
  return games;
}

TEST(ChartFigures, EveryGameWhenTheyFitTheColumns) {
  const auto points = record::chart_points(games_won({true, false, true, true}), 100);
  ASSERT_EQ(points.size(), 5u);
  const int64_t wins[] = {0, 1, 1, 2, 3};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].games, static_cast<int64_t>(i));
    EXPECT_EQ(points[i].wins, wins[i]);
    EXPECT_EQ(points[i].band.low, record::chance_band(points[i].games).low);
    EXPECT_EQ(points[i].band.high, record::chance_band(points[i].games).high);
  }
}

TEST(ChartFigures, EvenlySpreadFromNoGamesToAllWhenThereAreMore) {
  std::vector<bool> verdicts(1000);
  for (size_t i = 0; i < verdicts.size(); ++i) verdicts[i] = i % 4 != 0;  // 750 wins
  const auto points = record::chart_points(games_won(verdicts), 300);
  ASSERT_EQ(points.size(), 301u);
  EXPECT_EQ(points.front().games, 0);
  EXPECT_EQ(points.front().wins, 0);
  EXPECT_EQ(points.back().games, 1000);
  EXPECT_EQ(points.back().wins, 750);
  for (size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].games, points[i - 1].games);
  EXPECT_EQ(points[150].games, 500);
  EXPECT_EQ(points[150].wins, 375);
}

TEST(ChartFigures, ARecordWithoutGamesIsOnePointAtNothing) {
  const auto points = record::chart_points({}, 300);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].games, 0);
  EXPECT_EQ(points[0].wins, 0);
}

}  // namespace
