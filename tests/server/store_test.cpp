// The log in each database: the schema's migrations, a batch's chain, games
// sent again, the rules of a session, and a batch that fails keeping nothing.

#include <gtest/gtest.h>

#include <vector>

#include "server/batch_commit.h"
#include "server/games_check.h"
#include "tests/server/drawn_games.h"
#include "tests/server/test_databases.h"

namespace {

using server::CommitAnswer;
using server::CommitOutcome;
using server::DrawnGame;
using server_test::DatabaseKind;
using server_test::drawn_game;
using server_test::TestDatabase;

// Each case runs against a database of its own, because GoogleTest builds a new fixture for each
// test and each parameter. The tests reach the log through store_ and go past it, straight to the
// database, through database_ when they need to set up a state the store would not produce itself.
class StoreTest : public testing::TestWithParam<DatabaseKind> {
 protected:
  // GTEST_SKIP returns from here before the store is opened, so store_ stays null; GoogleTest then
  // leaves out the test's body, which would dereference it. Only PostgreSQL can be unavailable, as
  // SQLite's place is set whatever the environment.
  void SetUp() override {
    database_ = std::make_unique<TestDatabase>(GetParam());
    if (!database_->available()) GTEST_SKIP() << "no test cluster (MIND_NUDGE_TEST_POSTGRES)";
    store_ = database_->open();
  }
  // The tests rely on outcome i answering game i, refused and repeated games included.
  std::vector<CommitOutcome> commit(const std::vector<DrawnGame>& games) {
    return server::commit_batch(*store_, games);
  }
  // The whole log as /games.csv gives it.
  std::string games_csv() {
    std::string text = std::string(server::games_csv_header) + "\n";
    // The limit of 1000 is far above the five games that the longest log here holds, so the text
    // is never cut short.
    for (const server::GameRow& row : store_->games_after(0, store_->head().counts.games, 1000))
      text += server::csv_line(row);
    return text;
  }
  // Makes the database itself refuse any update of the head, so that a batch fails partway through
  // its work and not before it. Both kinds raise the word "refused", which the test looks for in
  // the outcome's reason. PostgreSQL needs a function first, since its triggers can only call one.
  void break_head_updates() {
    if (GetParam() == DatabaseKind::sqlite) {
      database_->execute(
          "CREATE TRIGGER refuse BEFORE UPDATE ON log_head BEGIN SELECT RAISE(ABORT, 'refused'); "
          "END");
    } else {
      database_->execute(
          "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END "
          "$$ LANGUAGE plpgsql; CREATE TRIGGER refuse BEFORE UPDATE ON log_head FOR EACH ROW "
          "EXECUTE FUNCTION refuse()");
    }
  }

  // Declared before store_ so that it is destroyed after it: the store is closed before its
  // database is dropped or its directory removed.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<server::Store> store_;
};

TEST_P(StoreTest, MigrationsAreAppliedOnceAndANewerSchemaIsRefused) {
  ASSERT_EQ(commit({drawn_game(1, 1, 1)})[0].answer, CommitAnswer::committed);
  store_.reset();
  store_ = database_->open();  // again: nothing to apply, nothing lost
  EXPECT_EQ(store_->head().counts.games, 1);
  store_.reset();
  // Stands in for a database that a later program has migrated: 99 is beyond the versions this one
  // applies, so opening must refuse it. The store is closed first, so the row is there when the
  // schema is next read.
  database_->execute("INSERT INTO schema_migrations (version, applied_at) VALUES (99, 'later')");
  try {
    database_->open();
    FAIL() << "a database of a newer schema was opened";
  } catch (const server::StoreUnavailable& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("newer"), std::string::npos) << refusal.what();
  }
}

TEST_P(StoreTest, BatchesChainTheirGamesAfterTheHead) {
  // The arguments of drawn_game are the player, the game's key and the walk, so keys 1 and 2 of
  // player 1 are two games, while key 1 also serves players 2 and 3.
  const std::vector<CommitOutcome> first =
      commit({drawn_game(1, 1, 1), drawn_game(2, 1, 2, server::Choice::down), drawn_game(1, 2, 3)});
  const std::vector<CommitOutcome> second = commit({drawn_game(3, 1, 4), drawn_game(2, 2, 5)});
  // Carried across both batches and not reset between them: game 4, the first of the second batch,
  // must chain to the hash of game 3. The numbers likewise run from 1 to 5 without a gap.
  std::string previous(server::first_previous_hash);
  int64_t number = 0, wins = 0, up_games = 0, up_wins = 0;
  for (const std::vector<CommitOutcome>* batch : {&first, &second}) {
    for (const CommitOutcome& outcome : *batch) {
      ASSERT_EQ(outcome.answer, CommitAnswer::committed);
      EXPECT_EQ(outcome.row.number, ++number);
      EXPECT_EQ(outcome.row.hash, server::chain_hash(previous, outcome.row));
      previous = outcome.row.hash;
      wins += outcome.row.won;
      if (outcome.row.choice == server::Choice::up) {
        ++up_games;
        up_wins += outcome.row.won;
      }
    }
  }
  // The head keeps running counts; here they must equal those recounted from the outcomes, and its
  // hash must be that of the last game.
  const server::LogHead head = store_->head();
  EXPECT_EQ(head.counts.games, 5);
  EXPECT_EQ(head.counts.wins, wins);
  EXPECT_EQ(head.counts.up_games, up_games);
  EXPECT_EQ(head.counts.up_wins, up_wins);
  EXPECT_EQ(head.hash, previous);
  EXPECT_EQ(store_->players(), 3);
  // Checks the log a second way, from its CSV text alone, which must lead to the same head hash.
  const server::GamesChecked checked = server::check_games(games_csv());
  EXPECT_EQ(checked.fault_count, 0) << server::checked_text(checked);
  EXPECT_EQ(checked.games, 5);
  EXPECT_EQ(checked.head_hash, head.hash);
  // The first bound is left out and the second included: after 3 and up to 5 gives games 4 and 5.
  const std::vector<server::GameRow> later = store_->games_after(3, 5, 10);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].number, 4);
  EXPECT_EQ(server::csv_line(later[1]), server::csv_line(second[1].row));
  const server::GameCounts second_player = store_->player_counts(server_test::test_player(2));
  EXPECT_EQ(second_player.games, 2);
  EXPECT_EQ(second_player.up_games, 1);  // its first game chose down
  // One entry for each full two games up to the fifth: at 2 and at 4, with game 5 left out as half
  // a pair. Wins add up from the start, so the entry at 4 covers all four games and not just games
  // 3 and 4.
  const std::vector<server::WinsAt> every_two = store_->wins_every(2, 5);
  ASSERT_EQ(every_two.size(), 2u);
  EXPECT_EQ(every_two[1].games, 4);
  EXPECT_EQ(every_two[1].wins,
            first[0].row.won + first[1].row.won + first[2].row.won + second[0].row.won);
}

TEST_P(StoreTest, AGameSentAgainGetsTheRowItHasNotANewOne) {
  const CommitOutcome played = commit({drawn_game(1, 7, 1)})[0];
  // Sent again after its answer was lost, with a walk drawn afresh; and twice
  // within one batch; the same key of another player is another game.
  const std::vector<CommitOutcome> again =
      commit({drawn_game(1, 7, 2), drawn_game(1, 8, 3), drawn_game(1, 8, 4), drawn_game(2, 7, 5)});
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[0].answer, CommitAnswer::sent_before);
  // The whole line is compared, so a row with the old number but the newly drawn walk would not
  // pass.
  EXPECT_EQ(server::csv_line(again[0].row), server::csv_line(played.row));
  EXPECT_EQ(again[1].answer, CommitAnswer::committed);
  EXPECT_EQ(again[2].answer, CommitAnswer::sent_before);
  // The first game under key 8 is not yet in the log when the batch starts, so the repeat has to
  // be matched within the batch.
  EXPECT_EQ(again[2].row.number, again[1].row.number);
  EXPECT_EQ(again[2].row.seed, again[1].row.seed);
  EXPECT_EQ(again[3].answer, CommitAnswer::committed);
  // Three keys were new: 7 and 8 of player 1, and 7 of player 2.
  EXPECT_EQ(store_->head().counts.games, 3);
}

TEST_P(StoreTest, ASessionsGamesComeInItsPlacesAndNoMore) {
  const std::string session = "5e55e55e5e55e55e5e55e55e5e55e55e";
  store_->declare_session(session, server_test::test_player(1), 2, "2027-01-02T03:04:05.006Z");
  // The games are judged in order, each against the session as the ones before it left it. A
  // refused game does not move the session on: after three refusals place 1 is still next, then
  // place 2 fits, and place 3 is beyond the declared length of 2.
  const std::vector<CommitOutcome> outcomes = commit({
      drawn_game(1, 1, 1, server::Choice::up, session, 2),  // not yet its place
      drawn_game(2, 1, 2, server::Choice::up, session, 1),  // another player's session
      drawn_game(1, 2, 3, server::Choice::up, "0" + session.substr(1), 1),  // no such session
      drawn_game(1, 3, 4, server::Choice::up, session, 1),
      drawn_game(1, 4, 5, server::Choice::down, session, 2),
      drawn_game(1, 5, 6, server::Choice::up, session, 3),  // beyond its games
  });
  EXPECT_EQ(outcomes[0].answer, CommitAnswer::not_next_place);
  EXPECT_EQ(outcomes[0].next_place, 1);
  // Another player's session gets the same answer as one that does not exist.
  EXPECT_EQ(outcomes[1].answer, CommitAnswer::unknown_session);
  EXPECT_EQ(outcomes[2].answer, CommitAnswer::unknown_session);
  EXPECT_EQ(outcomes[3].answer, CommitAnswer::committed);
  EXPECT_EQ(outcomes[3].row.place, 1);
  EXPECT_EQ(outcomes[3].row.session_length, 2);
  EXPECT_EQ(outcomes[4].answer, CommitAnswer::committed);
  EXPECT_EQ(outcomes[5].answer, CommitAnswer::session_complete);
  EXPECT_EQ(store_->head().counts.games, 2);
  const server::SessionTotals totals = store_->session_totals();
  EXPECT_EQ(totals.declared, 1);
  EXPECT_EQ(totals.complete, 1);
  EXPECT_EQ(totals.unplayed, 0);
  // The session's progress is the database's, not the batch's: a later batch
  // still finds it complete.
  EXPECT_EQ(commit({drawn_game(1, 6, 7, server::Choice::up, session, 3)})[0].answer,
            CommitAnswer::session_complete);
}

TEST_P(StoreTest, ABatchThatFailsKeepsNothingAndTheNextOneFollowsTheHead) {
  ASSERT_EQ(commit({drawn_game(1, 1, 1)})[0].answer, CommitAnswer::committed);
  const server::LogHead before = store_->head();
  break_head_updates();
  // Neither game is at fault; both must be answered as unavailable, because the batch stands or
  // falls as one.
  const std::vector<CommitOutcome> failed = commit({drawn_game(1, 2, 2), drawn_game(2, 1, 3)});
  for (const CommitOutcome& outcome : failed) {
    EXPECT_EQ(outcome.answer, CommitAnswer::unavailable);
    EXPECT_NE(outcome.reason.find("refused"), std::string::npos) << outcome.reason;
  }
  EXPECT_EQ(store_->head().hash, before.hash);
  EXPECT_TRUE(store_->games_after(0, 10, 10).size() == 1);
  // Player 2 appears only in the failed batch, so any trace of it would show here.
  EXPECT_EQ(store_->player_counts(server_test::test_player(2)).games, 0);
  // SQLite names a trigger alone, while PostgreSQL also wants its table.
  database_->execute("DROP TRIGGER refuse" +
                     std::string(GetParam() == DatabaseKind::sqlite ? "" : " ON log_head"));
  // The same game as in the failed batch. Had its key been kept, the answer would be sent_before;
  // had its number been used up, this row would not be number 2.
  const CommitOutcome next = commit({drawn_game(1, 2, 2)})[0];
  ASSERT_EQ(next.answer, CommitAnswer::committed);
  EXPECT_EQ(next.row.number, 2);
  EXPECT_EQ(server::check_games(games_csv()).fault_count, 0);
}

// The kind's name ends each test's name, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Databases, StoreTest,
                         testing::Values(DatabaseKind::sqlite, DatabaseKind::postgresql),
                         [](const auto& info) { return server_test::kind_name(info.param); });

}  // namespace

// Two servers over one PostgreSQL: a batch that found no game under a key,
// while another server's batch committed one there, fails whole at its
// write, and the same batch again finds the other's row.
TEST(StoreRace, ABatchThatRacedAnothersFailsWholeAndFindsItsRowWhenTriedAgain) {
  const TestDatabase database(DatabaseKind::postgresql);
  if (!database.available()) GTEST_SKIP() << "no test cluster (MIND_NUDGE_TEST_POSTGRES)";
  const std::unique_ptr<server::Store> first = database.open();
  const std::unique_ptr<server::Store> second = database.open();
  const DrawnGame game = drawn_game(1, 7, 1);

  // The order makes the race without threads: the first store looks for the key and finds nothing,
  // the second commits a game under it, and only then does the first lock the head and write.
  first->begin_batch();
  const server::GameKey key{game.player, game.game_key};
  ASSERT_FALSE(first->find_games(std::span(&key, 1))[0]);
  const CommitOutcome theirs = server::commit_batch(*second, std::vector{game})[0];
  ASSERT_EQ(theirs.answer, CommitAnswer::committed);
  server::BatchWrites writes;
  writes.head = first->lock_head();
  // Writes by hand what a batch would after its fruitless search: a row under the same player and
  // key, with another walk's seed and the number after the head's.
  server::GameRow row = theirs.row;
  row.seed = clock_random::seed_text(drawn_game(1, 7, 2).seed);
  row.number = writes.head.counts.games + 1;
  writes.games.push_back({row, game.game_key, 0});
  EXPECT_THROW(first->write_batch(writes), server::StoreConflict);
  // The failed batch must be ended before the same store can begin the next one.
  first->abandon_batch();

  // A third walk under the same key, so equal lines show that the other server's row came back and
  // not this draw.
  const CommitOutcome again = server::commit_batch(*first, std::vector{drawn_game(1, 7, 3)})[0];
  EXPECT_EQ(again.answer, CommitAnswer::sent_before);
  EXPECT_EQ(server::csv_line(again.row), server::csv_line(theirs.row));
  EXPECT_EQ(first->head().counts.games, 1);
}
