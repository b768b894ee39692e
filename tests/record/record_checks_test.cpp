// What --verify checks beyond the replays, line by line: the lines this
// program cannot have written, repeats, and a session's games in order, each
// carrying on the generator's byte of the one before.

#include "services/record/record_checks.h"

#include <gtest/gtest.h>

#include "services/clock_random/clock_random.h"
#include "tests/record/record_text.h"

namespace {

using record_test::declaration;
using record_test::practice;

// A session's game drawn from a seed, the generator's byte given.
record::GameLine seeded_game(int place, int seed_low, uint8_t seed, int second) {
  record::GameLine line;
  line.time = {2027, 1, 2, 10, 0, second};
  line.chosen = record::Direction::up;
  line.end = 200;
  line.won = true;
  line.steps = 900;
  line.walk_milliseconds = 100;
  line.pace = 9000;
  line.source = record::RandomSource::seeded;
  line.session_id = "s";
  line.session_length = 5;
  line.session_game = place;
  line.clock.seed_low = seed_low;
  line.seed.bytes.fill(seed);
  return line;
}

std::vector<std::string> findings_of(const std::string& text) {
  std::vector<std::string> found;
  for (const record::Finding& finding :
       record::check_record(record::read_record_text(text)).findings)
    found.push_back("line " + std::to_string(finding.line) + ": " + finding.text);
  return found;
}

TEST(RecordChecks, ASessionInOrderCarryingItsBytePasses) {
  const int first = 7;
  const int second = clock_random::low_byte_after(first, 900);
  EXPECT_TRUE(findings_of(declaration("s", 5) + record::format_line(seeded_game(1, first, 1, 0)) +
                          record::format_line(seeded_game(2, second, 2, 1)))
                  .empty());
}

TEST(RecordChecks, EachTraceOfAnEditIsNamed) {
  const int first = 7;
  const int second = clock_random::low_byte_after(first, 900);
  const std::string start = declaration("s", 5) + record::format_line(seeded_game(1, first, 1, 0));
  struct Case {
    const char* what;
    std::string lines;  // after the declaration and the first game
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"a game missing",
       record::format_line(seeded_game(3, second, 2, 1)),
       {"line 3: game 3 of session s follows its game 1: a game between is missing"}},
      {"games moved",
       record::format_line(seeded_game(3, second, 3, 2)) +
           record::format_line(seeded_game(2, second, 2, 3)),
       {"line 3: game 3 of session s follows its game 1: a game between is missing",
        "line 4: game 2 of session s comes after its game 3"}},
      {"the byte not carried on",
       record::format_line(seeded_game(2, second ^ 1, 2, 1)),
       {"line 3: game 2 of session s starts with the generator's byte " +
        std::to_string(second ^ 1) + ", but its game 1 left " + std::to_string(second)}},
      {"a seed again",
       record::format_line(seeded_game(2, second, 1, 1)),
       {"line 3: the seed of line 2's game"}},
      {"a place again",
       record::format_line(seeded_game(1, first, 9, 1)),
       {"line 3: damaged: its place in its session is another game's already"}},
      {"declared again",
       declaration("s", 5),
       {"line 3: damaged: a second declaration of its session, or one unlike its games"}},
      {"a line that is no line",
       "3,2027\n",
       {"line 3: damaged: not as this program writes its lines"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findings_of(start + c.lines), c.findings);
  }
  // A walk of 4.5 s: the next answer a second later came before it was over.
  record::GameLine long_walk = seeded_game(1, first, 1, 0);
  long_walk.steps = 40'000;
  long_walk.walk_milliseconds = 4'444;
  EXPECT_EQ(findings_of(declaration("s", 5) + record::format_line(long_walk) +
                        record::format_line(
                            seeded_game(2, clock_random::low_byte_after(first, 40'000), 2, 1))),
            (std::vector<std::string>{
                "line 3: game 2 of session s was answered at 10:00:01, before the walk of its "
                "game 1 (4.444 s from 10:00:00) was over"}));
}

// A paced game of the generator starts when its line, less its walk, says.
TEST(RecordChecks, APacedWalkStartsWhenItsLineSays) {
  record::GameLine game;
  game.time = {2027, 1, 2, 0, 0, 3};  // three seconds after midnight
  game.chosen = record::Direction::up;
  game.end = 200;
  game.won = true;
  game.steps = 9'000;
  game.walk_milliseconds = 1'500;
  game.pace = 9000;
  // 1.5 s after midnight is tick 27 and a little.
  game.clock = {true, clock_random::read_at(1'500'000, 9000), 0, {}};
  EXPECT_TRUE(findings_of(record::format_line(game)).empty());
  // Started just before midnight, ended after it: the day turns.
  game.time.second = 1;
  game.clock.start = clock_random::read_at(86'399'500'000, 9000);
  EXPECT_TRUE(findings_of(record::format_line(game)).empty());
  game.time.minute = 5;
  EXPECT_EQ(findings_of(record::format_line(game)),
            (std::vector<std::string>{
                "line 1: its walk started at 23:59:59 by its tick, but its line says it ended at "
                "00:05:01 after 1 s"}));
  game.time.minute = 0;
  game.walk_milliseconds = 5;
  EXPECT_EQ(findings_of(record::format_line(game)),
            (std::vector<std::string>{
                "line 1: its 9,000 steps at 9,000 a second take 0.997 s at least, but its line "
                "says 0.005 s"}));
  // Unpaced walks say no start.
  EXPECT_TRUE(findings_of(practice("UW", {0, record::RandomSource::generator})).empty());
}

}  // namespace
