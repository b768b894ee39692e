// The pooled result's words: the same as --stats's for the same games.

#include "server/results.h"

#include <gtest/gtest.h>

#include "services/record/summary.h"

namespace {

// The last two counts are halves rounded down: 20 games with 15 wins give {20, 15, 10, 7}. The
// test below builds its expected counts the same way, so both must change together.
server::ResultsFigures figures_of(int64_t games, int64_t wins, int64_t players,
                                  server::SessionTotals sessions = {}) {
  server::ResultsFigures figures;
  figures.head.counts = {games, wins, games / 2, wins / 2};
  figures.players = players;
  figures.sessions = sessions;
  return figures;
}

TEST(Results, ThePooledResultTellsTheSummarysWords) {
  EXPECT_EQ(server::pooled_result_words(figures_of(0, 0, 0)),
            "No game has been played in the shared experiment yet.\n");
  // For a fair guesser, 15 of 20 lies about 2.2 standard deviations above half and 60 of 100
  // exactly 2, and both are still called not unusual; 20 of 20 lies about 4.5 above.
  const struct {
    int64_t games, wins;
    const char* first_line;
  } cases[] = {
      {20, 15,
       "In the shared experiment, players won 15 of 20; that is not unusual for someone "
       "only guessing.\n"},
      {20, 20,
       "In the shared experiment, players won 20 of 20; that is unusual for someone only "
       "guessing: far above half.\n"},
      {100, 60,
       "In the shared experiment, players won 60 of 100; that is not unusual for someone "
       "only guessing.\n"},
  };
  for (const auto& c : cases) {
    const std::string words =
        server::pooled_result_words(figures_of(c.games, c.wins, 3, {2, 1, 5}));
    EXPECT_TRUE(words.starts_with(c.first_line)) << words;
    EXPECT_NE(words.find("(3 players; 2 sessions declared: 1 complete; 1 given up or still in "
                         "play, with 5 games unplayed)"),
              std::string::npos)
        << words;
    // The expected lines come from the record summary itself, so the two wordings can't drift
    // apart unnoticed.
    const record::GameCounts counts{c.games, c.wins, c.games / 2, c.wins / 2};
    EXPECT_NE(words.find(record::result_lines(counts, "  ")), std::string::npos) << words;
  }
  const std::string own = server::player_result_words({20, 20, 10, 10});
  EXPECT_TRUE(own.starts_with("In the shared experiment you won 20 of 20; that is unusual")) << own;
}

}  // namespace
