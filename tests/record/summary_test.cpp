// The summary that --stats prints, for small records.

#include "services/record/summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using record::Direction;

record::GameLine game(Direction chosen, bool won) {
  record::GameLine line;
  line.chosen = chosen;
  line.won = won;
  line.end = (chosen == Direction::up) == won ? 200 : -200;
  line.steps = 200;
  return line;
}

record::RecordRead record_of(std::string_view games, int damaged = 0, int newer = 0) {
  // Each game as two letters: U or D chosen, W or L.
  record::RecordRead read;
  for (size_t i = 0; i + 1 < games.size(); i += 2)
    read.games.push_back(
        game(games[i] == 'U' ? Direction::up : Direction::down, games[i + 1] == 'W'));
  read.damaged_lines = damaged;
  read.newer_lines = newer;
  return read;
}

TEST(Summary, ChanceInWords) {
  EXPECT_EQ(record::chance_sentence(14, 20),
            "14 wins in 20 games: chance alone does this well 5.8% of the time.");
  EXPECT_EQ(record::chance_sentence(0, 20),
            "0 wins in 20 games: chance alone does this well 100% of the time.");
  EXPECT_EQ(record::chance_sentence(1, 1),
            "1 win in 1 game: chance alone does this well 50.0% of the time.");
  EXPECT_EQ(record::chance_sentence(20, 20),
            "20 wins in 20 games: chance alone does this well only once in about 1,000,000 sets "
            "of 20 games.");
  EXPECT_EQ(record::chance_sentence(10, 10),
            "10 wins in 10 games: chance alone does this well only once in about 1,000 sets of 10 "
            "games.");
  EXPECT_EQ(record::chance_sentence(9, 10),
            "9 wins in 10 games: chance alone does this well 1.1% of the time.");
  EXPECT_EQ(record::chance_sentence(11, 11),
            "11 wins in 11 games: chance alone does this well only once in about 2,000 sets of 11 "
            "games.");
}

TEST(Summary, ASmallRecord) {
  const record::RecordRead read = record_of("UWUWDLUWDWULUWUWDWUWULDLUWDWUWUWULDWUWDLUW", 2);
  EXPECT_EQ(record::summary_text(read, "/r.csv"),
            "The record /r.csv:\n"
            "Games: 21, won 15 (71.4%), lost 6.\n"
            "15 wins in 21 games: chance alone does this well 3.9% of the time.\n"
            "Choosing up: 11 wins in 14 games: chance alone does this well 2.9% of the time.\n"
            "Choosing down: 4 wins in 7 games: chance alone does this well 50.0% of the time.\n"
            "Current run: 1 win.\n"
            "2 damaged lines skipped.\n");
}

TEST(Summary, RunsAndDirectionsWithoutGames) {
  EXPECT_EQ(record::summary_text(record_of("DLDLDL", 0, 1), "r"),
            "The record r:\n"
            "Games: 3, won 0 (0.0%), lost 3.\n"
            "0 wins in 3 games: chance alone does this well 100% of the time.\n"
            "Choosing up: no games.\n"
            "Choosing down: 0 wins in 3 games: chance alone does this well 100% of the time.\n"
            "Current run: 3 losses in a row.\n"
            "1 line from a newer version of Mind-Nudge skipped.\n");
  EXPECT_NE(record::summary_text(record_of("ULUWUW"), "r").find("Current run: 2 wins in a row.\n"),
            std::string::npos);
}

TEST(Summary, EmptyMissingAndUnreadableGames) {
  EXPECT_EQ(record::summary_text(record_of(""), "r"), "The record r:\nIt holds no games yet.\n");
  EXPECT_EQ(record::summary_text(record_of("", 1), "r"),
            "The record r:\nIt holds no games that can be read.\n1 damaged line skipped.\n");
  record::RecordRead missing;
  missing.status = record::ReadStatus::missing;
  EXPECT_EQ(record::summary_text(missing, "/x/r.csv"),
            "There is no record at /x/r.csv yet: it begins with the first finished game.\n");
}

}  // namespace
