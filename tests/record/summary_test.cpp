// The summary that --stats prints, for small records of each kind.

#include "services/record/summary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "services/record/chance_words.h"

namespace {

using record::Direction;

record::GameLine game(Direction chosen, bool won) {
  record::GameLine line;
  line.chosen = chosen;
  line.won = won;
  line.end = (chosen == Direction::up) == won ? 200 : -200;
  line.steps = 200;
  line.pace = 9000;
  return line;
}

// Games as two letters each: U or D chosen, W or L; of one session when `id`
// is given.
void add_games(record::RecordRead& read, std::string_view games, const std::string& id = "",
               int declared = 0) {
  for (size_t i = 0; i + 1 < games.size(); i += 2) {
    record::GameLine line =
        game(games[i] == 'U' ? Direction::up : Direction::down, games[i + 1] == 'W');
    line.session_id = id;
    line.session_length = declared;
    line.session_game = id.empty() ? 0 : static_cast<int>(i / 2 + 1);
    read.games.push_back(line);
  }
}

record::RecordRead record_of(std::string_view games, int damaged = 0, int newer = 0) {
  record::RecordRead read;
  add_games(read, games);
  read.damaged_lines = damaged;
  read.newer_lines = newer;
  return read;
}

void declare(record::RecordRead& read, const std::string& id, int length, int pace = 9000) {
  record::SessionDeclaration declaration;
  declaration.session_id = id;
  declaration.session_length = length;
  declaration.pace = pace;
  declaration.source = record::RandomSource::generator;
  read.sessions.push_back(declaration);
}

// `wins` wins and then the losses, all chosen up.
record::RecordRead wins_of(int64_t wins, int64_t games) {
  record::RecordRead read;
  for (int64_t i = 0; i < games; ++i) read.games.push_back(game(Direction::up, i < wins));
  return read;
}

TEST(Summary, ChanceInWordsAtAnySizeAndInTheDirectionItWent) {
  struct Case {
    int64_t wins, games;
    const char* sentence;
  };
  const Case cases[] = {
      {0, 1, "at most 0 of 1 in 50.0% of tries"},
      {1, 1, "at least 1 of 1 in 50.0% of tries"},
      {10, 20, "at least 10 of 20 in 58.8% of tries"},
      {14, 20, "at least 14 of 20 in 5.8% of tries"},
      {0, 20, "at most 0 of 20 about once in 1.0 x 10^6 tries"},
      {30, 100, "at most 30 of 100 about once in 25,000 tries"},
      {64, 64, "at least 64 of 64 about once in 1.8 x 10^19 tries"},
      {100, 100, "at least 100 of 100 about once in 1.3 x 10^30 tries"},
      {180, 200, "at least 180 of 200 about once in 8.9 x 10^32 tries"},
      {1030, 1030, "at least 1,030 of 1,030 about once in 1.2 x 10^310 tries"},
      {6000, 10000, "at least 6,000 of 10,000 about once in 1.1 x 10^89 tries"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record::chance_sentence(c.wins, c.games),
              std::string("someone only guessing wins ") + c.sentence);
    // No chance in the whole summary is a certainty (a hit rate of 100% is
    // what was seen), a negative count or an infinity.
    const std::string text = record::summary_text(wins_of(c.wins, c.games), "r");
    EXPECT_EQ(text.find("100% of tries"), std::string::npos) << text;
    EXPECT_EQ(text.find("100.0%"), std::string::npos) << text;
    EXPECT_EQ(text.find("-9,"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  }
}

TEST(Summary, PercentagesNeverRoundToACertainty) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0%"},           {1.0, "100%"},    {0.5, "50.0%"},       {0.05766, "5.8%"},
      {0.003925, "0.39%"},   {0.999, "99.9%"}, {0.99996, "99.996%"}, {0.99998, "99.998%"},
      {2.5e-7, "0.000025%"}, {0.0994, "9.9%"}, {0.0996, "10.0%"},
  };
  for (const auto& [share, text] : cases) EXPECT_EQ(record::percentage(share), text) << share;
  EXPECT_EQ(record::percentage(0.5005, 2), "50.05%");
  EXPECT_EQ(record::percentage(0.03925, 3), "3.925%");
  // Many games narrow the interval: its ends get the decimals to show it.
  const std::string narrow = record::summary_text(wins_of(20100, 40000), "r");
  const std::string_view interval = "Hit rate: 50.25% (95% interval 49.";
  const size_t at = narrow.find(interval);
  ASSERT_NE(at, std::string::npos) << narrow;
  // "49.dd% to 50.dd%)": two decimals at each end.
  const std::string ends = narrow.substr(at + interval.size(), 13);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ends[0])) &&
              std::isdigit(static_cast<unsigned char>(ends[1])) &&
              ends.substr(2, 8) == "% to 50." &&
              std::isdigit(static_cast<unsigned char>(ends[10])) &&
              std::isdigit(static_cast<unsigned char>(ends[11])) && ends[12] == '%')
      << narrow;
  EXPECT_EQ(record::grouped(-1234567), "-1,234,567");
}

TEST(Summary, VerdictsBothWays) {
  for (const auto& [wins, games] : {std::pair{14, 20}, std::pair{6, 20}})
    EXPECT_NE(record::summary_text(wins_of(wins, games), "r")
                  .find("Verdict: within what guessing gives: guessing ends this far from half, "
                        "above or below, in 11.5% of tries; unusual would be 5.0% or fewer.\n"),
              std::string::npos);
  for (const auto& [wins, games] : {std::pair{15, 20}, std::pair{5, 20}})
    EXPECT_NE(record::summary_text(wins_of(wins, games), "r")
                  .find("Verdict: unusual: guessing ends this far from half, above or below, in "
                        "4.1% of tries, within the 5.0% or fewer that counts as unusual.\n"),
              std::string::npos);
}

TEST(Summary, ASmallRecordOfPractice) {
  const record::RecordRead read = record_of("UWUWDLUWDWULUWUWDWUWULDLUWDWUWUWULDWUWDLUW", 2);
  EXPECT_EQ(record::summary_text(read, "/r.csv"),
            "The record /r.csv:\n"
            "Games at 9,000 steps a second:\n"
            "  Practice (undeclared play), not part of any result:\n"
            "    Games: 21, won 15, lost 6.\n"
            "    Hit rate: 71.4% (95% interval 47.8% to 88.7%), z = 1.96.\n"
            "    Someone only guessing wins at least 15 of 21 in 3.9% of tries.\n"
            "    Verdict: within what guessing gives: guessing ends this far from half, above or "
            "below, in 7.8% of tries; unusual would be 5.0% or fewer.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 4.5% of tries (in one "
            "look 5.0% or fewer).\n"
            "      Choosing up: 11 of 14 won; someone only guessing wins at least 11 of 14 in 2.9% "
            "of tries.\n"
            "      Choosing down: 4 of 7 won; someone only guessing wins at least 4 of 7 in 50.0% "
            "of tries.\n"
            "The results come only from undeclared play: someone only guessing who checks after "
            "every game and stops when ahead sees 5.0% or fewer at some point in 20.2% of tries "
            "within 100 games, 33.9% within 1,000. A session declared before its first game "
            "(--session=N) and played to its end gives a result.\n"
            "Current run: 1 win.\n"
            "2 damaged lines skipped.\n");
}

TEST(Summary, SessionsCompletedAbandonedAndPractice) {
  record::RecordRead read;
  add_games(read, "UWULDW");  // practice before the first session
  declare(read, "a", 10);
  add_games(read, "UWUWUWUWUWUWUWUWULDL", "a", 10);
  declare(read, "b", 10);
  add_games(read, "UWULUWULUWULUWULUWUL", "b", 10);
  declare(read, "c", 5);
  add_games(read, "DWDW", "c", 5);
  declare(read, "d", 20);  // abandoned before its first verdict
  add_games(read, "ULUW");
  EXPECT_EQ(record::summary_text(read, "r"),
            "The record r:\n"
            "Games at 9,000 steps a second:\n"
            "  The result: 2 sessions declared and completed:\n"
            "    Games: 20, won 13, lost 7.\n"
            "    Hit rate: 65.0% (95% interval 40.8% to 84.6%), z = 1.34.\n"
            "    Someone only guessing wins at least 13 of 20 in 13.2% of tries.\n"
            "    Verdict: within what guessing gives: guessing ends this far from half, above or "
            "below, in 26.3% of tries; unusual would be 5.0% or fewer.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 4.1% of tries (in one "
            "look 5.0% or fewer).\n"
            "      Choosing up: 13 of 19 won; someone only guessing wins at least 13 of 19 in 8.4% "
            "of tries.\n"
            "      Choosing down: 0 of 1 won; someone only guessing wins at most 0 of 1 in 50.0% "
            "of tries.\n"
            "    Stouffer Z across the 2 sessions: 1.34; guessing gives one this far from 0, above "
            "or below, in 18.0% of tries.\n"
            "  2 sessions abandoned, 2 of 25 declared games played, not part of the result:\n"
            "    Games: 2, won 2, lost 0.\n"
            "    With them the declared sessions hold 22 games, 15 won: someone only guessing wins "
            "at least 15 of 22 in 6.7% of tries.\n"
            "  Practice (undeclared play), not part of any result:\n"
            "    Games: 5, won 3, lost 2.\n"
            "    Hit rate: 60.0% (95% interval 14.7% to 94.7%), z = 0.45.\n"
            "    Someone only guessing wins at least 3 of 5 in 50.0% of tries.\n"
            "    Verdict: within what guessing gives: as near half as 5 games allow; unusual would "
            "be 5.0% or fewer of tries ending as far from half.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 0% of tries (in one look "
            "5.0% or fewer).\n"
            "      Choosing up: 2 of 4 won; someone only guessing wins at least 2 of 4 in 68.8% of "
            "tries.\n"
            "      Choosing down: 1 of 1 won; someone only guessing wins at least 1 of 1 in 50.0% "
            "of tries.\n"
            "Current run: 1 win.\n");
}

TEST(Summary, SessionsKnownOnlyFromTheirGames) {
  // A declaration's line lost: the games' own lines say the length.
  record::RecordRead read;
  add_games(read, "UWUW", "lost", 2);
  add_games(read, "DWDWDL", "long", 2);  // more games than declared
  const std::string text = record::summary_text(read, "r");
  EXPECT_NE(text.find("  The result: 1 session declared and completed:\n"
                      "    Games: 2, won 2, lost 0.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  1 session with more games than declared (3 for 2), not part of the "
                      "result:\n"
                      "    Games: 3, won 2, lost 1.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Practice"), std::string::npos) << text;
}

TEST(Summary, KindsReportedApart) {
  record::RecordRead read = record_of("UWUWUW");
  add_games(read, "DLDL");
  for (size_t i = 3; i < 5; ++i) read.games[i].pace = 0;
  add_games(read, "UWDL");
  read.games[5].source = record::RandomSource::kernel;
  read.games[6].source = record::RandomSource::kernel;
  EXPECT_EQ(record::summary_text(read, "r"),
            "The record r:\n"
            "It holds 3 kinds of games, each reported apart: they are never pooled.\n"
            "Games at 9,000 steps a second:\n"
            "  Practice (undeclared play), not part of any result:\n"
            "    Games: 3, won 3, lost 0.\n"
            "    Hit rate: 100% (95% interval 29.2% to 100%), z = 1.73.\n"
            "    Someone only guessing wins at least 3 of 3 in 12.5% of tries.\n"
            "    Verdict: within what guessing gives: guessing ends this far from half, above or "
            "below, in 25.0% of tries; unusual would be 5.0% or fewer.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 0% of tries (in one look "
            "5.0% or fewer).\n"
            "      Choosing up: 3 of 3 won; someone only guessing wins at least 3 of 3 in 12.5% of "
            "tries.\n"
            "      Choosing down: no games.\n"
            "Unpaced games:\n"
            "  Practice (undeclared play), not part of any result:\n"
            "    Games: 2, won 0, lost 2.\n"
            "    Hit rate: 0% (95% interval 0% to 84.2%), z = -1.41.\n"
            "    Someone only guessing wins at most 0 of 2 in 25.0% of tries.\n"
            "    Verdict: within what guessing gives: guessing ends this far from half, above or "
            "below, in 50.0% of tries; unusual would be 5.0% or fewer.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 0% of tries (in one look "
            "5.0% or fewer).\n"
            "      Choosing up: no games.\n"
            "      Choosing down: 0 of 2 won; someone only guessing wins at most 0 of 2 in 25.0% "
            "of tries.\n"
            "Games at 9,000 steps a second from the kernel's random bytes:\n"
            "  Practice (undeclared play), not part of any result:\n"
            "    Games: 2, won 1, lost 1.\n"
            "    Hit rate: 50.0% (95% interval 1.3% to 98.7%), z = 0.00.\n"
            "    Someone only guessing wins at least 1 of 2 in 75.0% of tries.\n"
            "    Verdict: within what guessing gives: as near half as 2 games allow; unusual would "
            "be 5.0% or fewer of tries ending as far from half.\n"
            "    By chosen direction, exploratory only: with three looks at the same games, "
            "guessing gets an unusual verdict in at least one of them in 0% of tries (in one look "
            "5.0% or fewer).\n"
            "      Choosing up: 1 of 1 won; someone only guessing wins at least 1 of 1 in 50.0% of "
            "tries.\n"
            "      Choosing down: 0 of 1 won; someone only guessing wins at most 0 of 1 in 50.0% "
            "of tries.\n"
            "The results come only from undeclared play: someone only guessing who checks after "
            "every game and stops when ahead sees 5.0% or fewer at some point in 20.2% of tries "
            "within 100 games, 33.9% within 1,000. A session declared before its first game "
            "(--session=N) and played to its end gives a result.\n"
            "Current run: 1 loss.\n");
}

TEST(Summary, RunsAndDirectionsWithoutGames) {
  const std::string text = record::summary_text(record_of("DLDLDL", 0, 1), "r");
  EXPECT_NE(text.find("      Choosing up: no games.\n"), std::string::npos) << text;
  EXPECT_TRUE(
      text.ends_with("Current run: 3 losses in a row.\n"
                     "1 line from a newer version of Mind-Nudge skipped.\n"))
      << text;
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
