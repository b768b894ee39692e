// The summary that --stats prints, for small records of each kind: its plain
// first sentence, the result of every declared game with the verdict of its
// evidence, practice described only, and the lines it never counts.

#include "services/record/summary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "services/record/chance_words.h"
#include "tests/record/record_text.h"

namespace {

using record_test::declaration;
using record_test::practice;
using record_test::session_games;
using record_test::wins_of;

// The text is tallied directly, without a file; the path is the name the summary prints, as in
// "The record r:".
std::string summary_of(const std::string& text, const std::string& path = "r") {
  return record::summary_text(record::tally_record_text(text), path);
}

// `wins` of `games` in one declared session (or several of 1,000 at most).
std::string result_of(int64_t wins, int64_t games) {
  // One numbering runs through all the sessions, so the wins come first over the whole record:
  // 6,000 of 10,000 makes ten sessions of 1,000, six all won and four all lost.
  std::string text;
  for (int64_t first = 0; first < games; first += 1000) {
    // The last session takes what is left: 1,030 games give s0 with 1,000 and s1000 with 30. The
    // declared length equals the games written, so no session has unplayed games.
    const int64_t length = std::min<int64_t>(1000, games - first);
    const std::string id = "s" + std::to_string(first);
    text += declaration(id, static_cast<int>(length));
    std::string letters;
    for (int64_t i = first; i < first + length; ++i) letters += i < wins ? "UW" : "UL";
    text += session_games(letters, id, static_cast<int>(length));
  }
  return text;
}

TEST(Summary, ChanceInWordsAtAnySizeAndInTheDirectionItWent) {
  struct Case {
    int64_t wins, games;
    const char* sentence;
  };
  // Below half the sentence counts downwards ("at most"), from half on upwards, so the 58.8% for
  // 10 of 20 includes exactly 10. Small chances turn into "once in" figures: 0 of 20 is 1 in 2^20,
  // or 1,048,576. For 1,030 of 1,030 the figure is 2^1030, about 1.2 x 10^310, which is past the
  // largest double (about 1.8 x 10^308), so a plain division would give infinity.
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
    for (const std::string& text :
         {summary_of(wins_of(c.wins, c.games)), summary_of(result_of(c.wins, c.games))}) {
      // A hit rate of 100% is followed by its interval and not by "of tries", and a share of
      // exactly 1 prints without a decimal, so a record of wins alone passes both searches.
      EXPECT_EQ(text.find("100% of tries"), std::string::npos) << text;
      EXPECT_EQ(text.find("100.0%"), std::string::npos) << text;
      // Grouped, the smallest int64_t begins with "-9,", which is what an overflowing conversion
      // to a count commonly leaves.
      EXPECT_EQ(text.find("-9,"), std::string::npos) << text;
      EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    }
  }
}

TEST(Summary, PercentagesNeverRoundToACertaintyNorAnIntervalToHalf) {
  // Exactly 0 and 1 print without decimals. Close to 1, decimals are added until the text stays
  // short of 100: 0.99996 would read 100.0% with one, so it becomes 99.996%. Small shares keep two
  // significant digits, as 0.003925 gives 0.39%, while 0.0996 rounds up to 10.0%.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0%"},           {1.0, "100%"},    {0.5, "50.0%"},       {0.05766, "5.8%"},
      {0.003925, "0.39%"},   {0.999, "99.9%"}, {0.99996, "99.996%"}, {0.99998, "99.998%"},
      {2.5e-7, "0.000025%"}, {0.0994, "9.9%"}, {0.0996, "10.0%"},
  };
  for (const auto& [share, text] : cases) EXPECT_EQ(record::percentage(share), text) << share;
  // The second argument asks for the number of decimals, here two and then three.
  EXPECT_EQ(record::percentage(0.5005, 2), "50.05%");
  EXPECT_EQ(record::percentage(0.03925, 3), "3.925%");
  // Many games narrow the interval: its ends get the decimals to show it.
  const std::string narrow = summary_of(wins_of(20100, 40000));
  // 20,100 of 40,000 is 50.25%, and the interval reaches about 0.49 points to each side. The match
  // stops after "49." because the next digits are checked for their form, not their values.
  const std::string_view interval = "Hit rate: 50.25% (95% interval 49.";
  const size_t at = narrow.find(interval);
  // Without a match, at is npos and the offset below would wrap round to unrelated text, so the
  // test has to stop here.
  ASSERT_NE(at, std::string::npos) << narrow;
  // Thirteen characters hold the rest: two digits, the eight of "% to 50.", two digits and the
  // percent sign. An end with one or three decimals shifts the pieces and fails.
  const std::string ends = narrow.substr(at + interval.size(), 13);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ends[0])) &&
              std::isdigit(static_cast<unsigned char>(ends[1])) &&
              ends.substr(2, 8) == "% to 50." &&
              std::isdigit(static_cast<unsigned char>(ends[10])) &&
              std::isdigit(static_cast<unsigned char>(ends[11])) && ends[12] == '%')
      << narrow;
  // An interval wholly above half never reads as starting at it: 501,000 of
  // 1,000,000 runs from 50.00195%.
  EXPECT_NE(summary_of(wins_of(501'000, 1'000'000))
                .find("Hit rate: 50.100% (95% interval 50.002% to 50.198%)"),
            std::string::npos);
  // The sign stays outside the groups of three, which are counted from the right.
  EXPECT_EQ(record::grouped(-1234567), "-1,234,567");
}

// The verdict rests on the evidence alone: 15 of 20 is not unusual, 20 of 20
// is, 60 of 100 is not, however small the tail beside it.
TEST(Summary, TheResultsVerdictComesFromItsEvidence) {
  struct Case {
    int64_t wins, games;
    const char* first_line;
    const char* verdict;
  };
  // The expected evidence equals 2^n / ((n + 1) x C(n, wins)). For 20 of 20 that is 1,048,576 / 21
  // = 49,932; for 15 of 20 it is divided by C(20, 15) = 15,504 as well, which leaves 3.2. It grows
  // on either side of half, so 30 of 100 is unusual too, and the direction has to be said in
  // words.
  const Case cases[] = {
      {15, 20,
       "In your declared sessions you won 15 of 20; that is not unusual for someone only "
       "guessing.\n",
       "  Verdict: not unusual: the evidence against guessing is 3.2; it counts as unusual from "
       "20."},
      {20, 20,
       "In your declared sessions you won 20 of 20; that is unusual for someone only "
       "guessing: far above half.\n",
       "  Verdict: unusual, above half: the evidence against guessing is 49,932, past the 20 "
       "from which it counts as unusual."},
      {60, 100,
       "In your declared sessions you won 60 of 100; that is not unusual for someone only "
       "guessing.\n",
       "  Verdict: not unusual: the evidence against guessing is 0.91; it counts as unusual from "
       "20."},
      {30, 100,
       "In your declared sessions you won 30 of 100; that is unusual for someone only "
       "guessing: far below half.\n",
       "  Verdict: unusual, below half: the evidence against guessing is 427, past the 20 from "
       "which it counts as unusual."},
  };
  for (const Case& c : cases) {
    const std::string text = summary_of(result_of(c.wins, c.games));
    // The heading is part of the search, so the answer must be the first sentence after it.
    EXPECT_NE(text.find(std::string("The record r:\n") + c.first_line), std::string::npos) << text;
    EXPECT_NE(text.find(c.verdict), std::string::npos) << text;
    EXPECT_NE(text.find(" Someone only guessing reaches 20 at some point in at most 1 in 20 "
                        "tries, however often they look and whenever they stop. The verdict comes "
                        "from this evidence alone; the figures above describe the games.\n"),
              std::string::npos)
        << text;
  }
}

TEST(Summary, ASmallRecordOfPractice) {
  // The whole text is compared, so a change of wording, order or rounding shows here. The 42
  // letters are 21 games with 15 won: 11 of 14 up and 4 of 7 down. z is (15 - 10.5) / sqrt(21 / 4)
  // = 1.96, and the 7.8% for both sides is twice the unrounded 3.9% tail. The blank line is not
  // counted; "bad line" and the game line cut short are the 2 damaged ones.
  EXPECT_EQ(summary_of(practice("UWUWDLUWDWULUWUWDWUWULDLUWDWUWUWULDWUWDLUW") + "bad line\n\n" +
                           "2,2026-12-22 18:07:05,game\n",
                       "/r.csv"),
            "The record /r.csv:\n"
            "You have declared no session, so there is no result: your 21 games are practice "
            "(--session=N declares one).\n"
            "Practice, described only: no verdict, since a practice game's line is written after "
            "its walk, which the clock can steer and a stop or a hold can cut off or start "
            "again.\n"
            "  Games at 9,000 steps a second:\n"
            "    Games: 21, won 15, lost 6.\n"
            "    Hit rate: 71.4% (95% interval 47.8% to 88.7%), z = 1.96.\n"
            "    Someone only guessing wins at least 15 of 21 in 3.9% of tries, and ends this "
            "far from half, above or below, in 7.8% of tries.\n"
            "    By chosen direction, exploratory only: guessing shows at least one of these three "
            "figures (all games, chosen up, chosen down) at 5.0% of tries or fewer in 11.2% of "
            "tries.\n"
            "      Choosing up: 11 of 14 won; someone only guessing wins at least 11 of 14 in 2.9% "
            "of tries.\n"
            "      Choosing down: 4 of 7 won; someone only guessing wins at least 4 of 7 in 50.0% "
            "of tries.\n"
            "Looking after every game: someone only guessing sees \"wins at least ... in 5.0% of "
            "tries\" or less at some point in 20.2% of tries within 100 games, 33.9% within "
            "1,000; the verdict's evidence reaches 20 in at most 1 in 20 however long they "
            "play.\n"
            "Current run in practice, Games at 9,000 steps a second: 1 win.\n"
            "2 damaged lines skipped.\n");
}

// Every declared game counts: the completed sessions, the one given up and
// the one known only from its games, pooled whatever their pace; the
// unplayed games are said; practice is apart.
TEST(Summary, EveryDeclaredGameCounts) {
  // Session a has 8 wins of 10, b 5 of 10, c 2 of 2 and "lost" 0 of 2, together 15 of 24. Complete
  // are a, b and "lost", which has no declaration and takes its length from its games. c lacks 3
  // games and d all 20, hence 23 unplayed.
  const std::string text = summary_of(
      practice("UWULDW") + declaration("a", 10) + session_games("UWUWUWUWUWUWUWUWULDL", "a", 10) +
      declaration("b", 10, {5000, record::RandomSource::seeded}) +
      session_games("UWULUWULUWULUWULUWUL", "b", 10, 1, {5000, record::RandomSource::seeded}) +
      declaration("c", 5) + session_games("DWDW", "c", 5) + declaration("d", 20) +
      session_games("DLDL", "lost", 2) + practice("ULUW"));
  EXPECT_NE(text.find("The record r:\n"
                      "In your declared sessions you won 15 of 24; that is not unusual for someone "
                      "only guessing.\n"
                      "The result: every game of your declared sessions, at any pace (5 sessions: "
                      "3 complete; 2 given up or still in play, with 23 games unplayed; 1 known "
                      "only from its games):\n"
                      "  Games: 24, won 15, lost 9.\n"),
            std::string::npos)
      << text;
  // The two stretches of practice, three games before the sessions and two after them, are
  // described together.
  EXPECT_NE(text.find("  Games at 9,000 steps a second:\n"
                      "    Games: 5, won 3, lost 2.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Current run in practice, Games at 9,000 steps a second: 1 win.\n"),
            std::string::npos)
      << text;
  // A session declared and not yet played: no result yet.
  EXPECT_NE(summary_of(declaration("e", 3))
                .find("You declared 1 session but played none of its games yet: there is no "
                      "result.\nThe result: every game of your declared sessions, at any pace (1 "
                      "session: 1 given up or still in play, with 3 games unplayed):\n"
                      "  No game of them played yet.\n"),
            std::string::npos);
}

// What this program cannot have written is reported as damaged and never
// counted: a place of a session played twice, a session declared again (or
// with another length), a game of another pace or source under a session's id.
TEST(Summary, LinesThisProgramCannotHaveWrittenAreNeverCounted) {
  // Both of these take place 3 of session c, which no other line fills, so only their source or
  // pace can be the reason for refusing them.
  const std::string kernel_session =
      session_games("UW", "c", 3, 3, {9000, record::RandomSource::kernel});
  const std::string unpaced_session =
      session_games("UW", "c", 3, 3, {0, record::RandomSource::seeded});
  // a counts its 3 wins, then place 1 comes again. b is declared twice more, has one game with
  // length 2, counts two losses, then place 2 comes again. c refuses both its games. That leaves 3
  // of 5.
  const std::string text = summary_of(
      declaration("a", 3) + session_games("UWUWUW", "a", 3) + session_games("UW", "a", 3) +
      declaration("b", 3) + declaration("b", 2) + declaration("b", 3) +
      session_games("UW", "b", 2) + session_games("ULUL", "b", 3) + session_games("UL", "b", 3, 2) +
      declaration("c", 3) + kernel_session + unpaced_session + "junk\n");
  EXPECT_NE(text.find("In your declared sessions you won 3 of 5; that is not unusual"),
            std::string::npos)
      << text;
  // Refused lines fill no place: b still lacks one game and c all three, which makes 4.
  EXPECT_NE(text.find("(3 sessions: 1 complete; 2 given up or still in play, with 4 games "
                      "unplayed)"),
            std::string::npos)
      << text;
  // The reasons add up to the total: 1 + 2 + 2 + 3 = 8.
  EXPECT_NE(text.find("8 damaged lines skipped: 1 not as this program writes its lines, 2 "
                      "declaring a session again, 2 in a place of its session taken already, 3 "
                      "unlike its session (another pace, source or length).\n"),
            std::string::npos)
      << text;
  // A refused session game must not turn up as practice either.
  EXPECT_EQ(text.find("Practice"), std::string::npos) << text;
}

// Lines of earlier versions, written after their walks, are practice, their
// sessions' games too; kinds of practice are never pooled.
TEST(Summary, EarlierVersionsAndKindsOfPractice) {
  // A session in today's format whose games come from the generator and not from seeds; it is
  // treated as practice like the older ones.
  const record_test::Kind clock_session{9000, record::RandomSource::generator};
  // One line in the oldest format, then a session with the same game line twice: the second finds
  // place 1 taken and is the one damaged line.
  std::string old =
      "1,2026-12-22 18:27:55,down,-200,win,40312,4.031,9000\n"
      "2,2026-12-24 09:30:00,session,,,,,,9000,clock,v2,2,,,,,\n"
      "2,2026-12-24 09:31:00,game,up,200,win,400,0.050,9000,clock,v2,2,1,,,,\n"
      "2,2026-12-24 09:31:00,game,up,200,win,400,0.050,9000,clock,v2,2,1,,,,\n";
  const std::string text = summary_of(old + practice("DLDL", {0, record::RandomSource::generator}) +
                                      practice("UWDL", {9000, record::RandomSource::kernel}) +
                                      declaration("v3c", 2, clock_session) +
                                      session_games("DW", "v3c", 2, 1, clock_session));
  // The 7 are one old game, one from session v2, two unpaced, two from the kernel's bytes and one
  // from v3c.
  EXPECT_NE(text.find("You have declared no session, so there is no result: your 7 games are "
                      "practice (--session=N declares one).\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  It holds 3 kinds of games, each described apart: they are never "
                      "pooled.\n"
                      "  Games at 9,000 steps a second:\n"
                      "    Games: 3, won 3, lost 0.\n"),
            std::string::npos)
      << text;
  // These are the games of v2 and v3c; the third game at this pace belongs to no session.
  EXPECT_NE(text.find("    2 games of them from sessions of an earlier version, whose lines were "
                      "written after their walks.\n"
                      "  Unpaced games:\n"
                      "    Games: 2, won 0, lost 2.\n"),
            std::string::npos)
      << text;
  // At least 1 of 2 has chance 1 - 1/4 = 75%. The lower end of the interval is where that chance
  // falls to 2.5%: 1 - sqrt(0.975) = 1.3%.
  EXPECT_NE(text.find("  Games at 9,000 steps a second from the kernel's random bytes:\n"
                      "    Games: 2, won 1, lost 1.\n"
                      "    Hit rate: 50.0% (95% interval 1.3% to 98.7%), z = 0.00.\n"
                      "    Someone only guessing wins at least 1 of 2 in 75.0% of tries: as near "
                      "half as 2 games allow.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1 damaged line skipped: 1 in a place of its session taken already.\n"),
            std::string::npos)
      << text;
  // The search is case-sensitive, so the "no verdict" in the practice text does not match.
  EXPECT_EQ(text.find("Verdict"), std::string::npos) << text;
}

TEST(Summary, CurrentRunOfTheLastGamesKind) {
  // The unpaced win in between is of another kind and does not break the run: 3 losses before it
  // and 2 after make 5. The line of version 4 is counted as newer, not as damaged.
  EXPECT_TRUE(summary_of(practice("DLDLDL") + practice("UW", {0, record::RandomSource::generator}) +
                         practice("DLDL") + "4,2027-01-01 00:00:00,game\n")
                  .ends_with("Current run in practice, Games at 9,000 steps a second: 5 losses "
                             "in a row.\n"
                             "1 line from a newer version of Mind-Nudge skipped.\n"));
  // The last game decides which run is shown. Here it is practice, so the session's two closing
  // wins are left out.
  EXPECT_NE(summary_of(declaration("a", 4) + session_games("ULUWUW", "a", 4) + practice("UL"))
                .find("Current run in practice, Games at 9,000 steps a second: 1 loss.\n"),
            std::string::npos);
  // With the same games in the other order the run is the session's, and the practice loss does
  // not enter it.
  EXPECT_NE(summary_of(practice("UL") + declaration("a", 4) + session_games("ULUWUW", "a", 4))
                .find("Current run in your declared sessions: 2 wins in a row.\n"),
            std::string::npos);
}

// With so few games that no split can show a small figure, the directions'
// line says so in a sentence, not with a dangling "never".
TEST(Summary, DirectionsOfTooFewGamesForASmallFigure) {
  // Two games, one in each direction: the smallest chance two games can show is 1/4, for both won,
  // and one game alone shows 1/2. Neither comes down to 5.0%.
  EXPECT_NE(summary_of(declaration("a", 3) + session_games("UWDL", "a", 3))
                .find("By chosen direction, exploratory only: guessing never shows any of these "
                      "three figures (all games, chosen up, chosen down) at 5.0% of tries or fewer "
                      "with so few games.\n"),
            std::string::npos);
}

TEST(Summary, EmptyMissingAndUnreadableGames) {
  // An empty text and a text with nothing readable get different sentences, so a damaged record is
  // not taken for a new one.
  EXPECT_EQ(summary_of(""), "The record r:\nIt holds no games yet.\n");
  EXPECT_EQ(summary_of("x\n"),
            "The record r:\nIt holds no games that can be read.\n1 damaged line skipped.\n");
  // summary_of starts from text and has no file to miss, so the status is set by hand.
  record::RecordTally missing;
  missing.status = record::ReadStatus::missing;
  EXPECT_EQ(record::summary_text(missing, "/x/r.csv"),
            "There is no record at /x/r.csv yet: it begins with the first finished game.\n");
}

}  // namespace
