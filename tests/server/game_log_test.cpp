// The log's rows and their chain, and --check-games finding what an edit of a
// published copy changes.

#include "server/game_log.h"

#include <gtest/gtest.h>

#include "server/batch_commit.h"
#include "server/games_check.h"
#include "server/sha256.h"
#include "tests/server/drawn_games.h"

namespace {

using server::GameRow;

// A log of `games` games chained as the committer chains them.
std::vector<GameRow> chained_log(int games) {
  // Games 1 to 3 stand alone and the later ones are places 1, 2 and so on of one session, so a log
  // of four or more has both kinds of row. Players repeat every three games and choices alternate.
  std::vector<GameRow> rows;
  std::string previous(server::first_previous_hash);
  for (int i = 1; i <= games; ++i) {
    const server::DrawnGame drawn =
        server_test::drawn_game(i % 3, i, i, i % 2 ? server::Choice::up : server::Choice::down,
                                i > 3 ? "00000000000000000000000000000abc" : "", i > 3 ? i - 3 : 0);
    GameRow row;
    row.number = i;
    row.time = "2027-01-02T03:04:05.006Z";
    row.player = drawn.player;
    row.choice = drawn.choice;
    row.seed = clock_random::seed_text(drawn.seed);
    row.generator = "chacha20-24";
    row.end = drawn.outcome.end;
    row.steps = drawn.outcome.steps;
    // An end above zero wins for up, and any other end wins for down.
    row.won = (row.end > 0) == (row.choice == server::Choice::up);
    if (!drawn.session.empty()) {
      row.session = drawn.session;
      row.session_length = 10;
      row.place = drawn.place;
    }
    // The hash is taken last, once all the columns it covers are filled in, and it becomes the
    // previous hash of the next row.
    row.hash = server::chain_hash(previous, row);
    previous = row.hash;
    rows.push_back(row);
  }
  return rows;
}

std::string csv_of(const std::vector<GameRow>& rows) {
  std::string text = std::string(server::games_csv_header) + "\n";
  for (const GameRow& row : rows) text += server::csv_line(row);
  return text;
}

TEST(GameLog, ARowsHashCoversThePreviousHashAndItsPublishedColumns) {
  const std::vector<GameRow> rows = chained_log(5);
  EXPECT_EQ(server::sha256_hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The first row has no predecessor, so a fixed starting value takes its place.
  EXPECT_EQ(rows[0].hash, server::sha256_hex(std::string(server::first_previous_hash) + "\n" +
                                             server::row_content(rows[0])));
  EXPECT_EQ(rows[4].hash, server::sha256_hex(rows[3].hash + "\n" + server::row_content(rows[4])));
  // Outside a session the session's three columns are empty.
  const std::string outside = server::row_content(rows[0]);
  EXPECT_TRUE(outside.ends_with(",win,,,") || outside.ends_with(",lose,,,")) << outside;
  for (const GameRow& row : rows) {
    std::string line = server::csv_line(row);
    // The line break belongs to the file, not to the row, and the parser takes the line without
    // it.
    line.pop_back();
    const std::optional<GameRow> read = server::parse_csv_line(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(server::csv_line(*read), server::csv_line(row));
  }
}

TEST(GameLog, LinesThatAreNoRowAreRefused) {
  // Game 4 is the first in the session, so all thirteen fields are filled and each can be spoiled
  // alone.
  std::string good = server::csv_line(chained_log(4)[3]);
  good.pop_back();
  // Replaces one field, counted from 0, and joins the line again. The value for field 0 must not
  // be empty, since the comma is left out while the line is still empty.
  const auto with_field = [&good](int field, const std::string& value) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = good.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(good.substr(start, comma - start));
    fields.push_back(good.substr(start));
    fields[static_cast<size_t>(field)] = value;
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
    return line;
  };
  // Shows that the unspoiled line is accepted, so that each refusal below comes from its one
  // change.
  ASSERT_TRUE(server::parse_csv_line(good));
  const std::string refused[] = {
      "",
      good + ",",
      with_field(0, "0"),
      with_field(0, "01"),
      with_field(1, "2027-01-02 03:04:05.006Z"),
      with_field(2, "B92B0D33F9D636DBC431A94ABEA02732"),
      with_field(3, "sideways"),
      with_field(4, "abc"),
      with_field(6, "199"),
      with_field(7, "-5"),
      with_field(8, "draw"),
      with_field(10, ""),
      with_field(11, "11"),
      with_field(12, std::string(64, 'g')),
  };
  for (const std::string& line : refused) EXPECT_FALSE(server::parse_csv_line(line)) << line;
}

TEST(GamesCheck, ACopyOfTheLogChecksAndEveryKindOfEditIsFound) {
  const std::vector<GameRow> rows = chained_log(8);
  const server::GamesChecked whole = server::check_games(csv_of(rows));
  EXPECT_EQ(whole.fault_count, 0) << server::checked_text(whole);
  EXPECT_EQ(whole.games, 8);
  EXPECT_EQ(whole.head_hash, rows.back().hash);
  EXPECT_NE(server::checked_text(whole).find("8 games checked: every row's hash and walk follow"),
            std::string::npos);

  // The text in found must appear in the report, so an edit has to be caught for the expected
  // reason and not merely by some fault.
  struct Edit {
    const char* what;
    std::function<void(std::vector<GameRow>&)> edit;
    const char* found;
  };
  const Edit edits[] = {
      {"a loss made a win", [](auto& r) { r[2].won = !r[2].won; }, "hash"},
      {"a loss made a win, rehashed",
       [](auto& r) {
         // With every hash from here on made anew, the chain holds again. Only walking the seed
         // and comparing the result with the choice can show the false win.
         r[2].won = !r[2].won;
         std::string previous = r[1].hash;
         for (size_t i = 2; i < r.size(); ++i)
           previous = r[i].hash = server::chain_hash(previous, r[i]);
       },
       "verdict does not follow"},
      {"a row left out", [](auto& r) { r.erase(r.begin() + 4); }, "where game 5 should be"},
      {"two rows swapped", [](auto& r) { std::swap(r[1], r[2]); }, "where game 2 should be"},
      {"another seed, rehashed",
       [](auto& r) {
         // The end and steps stay those of the old seed, so the new seed's walk no longer leads to
         // them.
         r[0].seed = clock_random::seed_text(server_test::drawn_game(1, 1, 999).seed);
         std::string previous(server::first_previous_hash);
         for (GameRow& row : r) previous = row.hash = server::chain_hash(previous, row);
       },
       "its seed's walk ends"},
  };
  for (const Edit& edit : edits) {
    // Each edit starts from a fresh copy, so the faults do not add up.
    std::vector<GameRow> edited = rows;
    edit.edit(edited);
    const server::GamesChecked checked = server::check_games(csv_of(edited));
    EXPECT_GT(checked.fault_count, 0) << edit.what;
    EXPECT_NE(server::checked_text(checked).find(edit.found), std::string::npos)
        << edit.what << ":\n"
        << server::checked_text(checked);
  }
  // A text without the exact header line is a fault, even when it holds no rows to check.
  EXPECT_GT(server::check_games("").fault_count, 0);
  EXPECT_GT(server::check_games("number,time\n").fault_count, 0);
}

TEST(GameLog, APlayersPublishedIdIsAHashOfTheirs) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  // The published id is the first 32 hexadecimal digits of the hash, taken over a fixed prefix and
  // the player's own id.
  EXPECT_EQ(server::player_hash(id), server::sha256_hex("mind-nudge player " + id).substr(0, 32));
  EXPECT_NE(server::player_hash(id), server::player_hash("0123456789abcdef0123456789abcdee"));
}

}  // namespace
